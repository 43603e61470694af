# Font sets for tests: a folder of links to fixed font files, a fontconfig
# file that lists only that folder, and (Windows build) a wine prefix.
set(ZNV_DEJAVU_DIR /usr/share/fonts/truetype/dejavu)
set(ZNV_LIBERATION_DIR /usr/share/fonts/truetype/liberation2)

set(ZNV_FONTSET_standard
  ${ZNV_DEJAVU_DIR}/DejaVuSans.ttf
  ${ZNV_DEJAVU_DIR}/DejaVuSans-Bold.ttf
  ${ZNV_DEJAVU_DIR}/DejaVuSans-Oblique.ttf
  ${ZNV_DEJAVU_DIR}/DejaVuSans-BoldOblique.ttf
  ${ZNV_DEJAVU_DIR}/DejaVuSansCondensed.ttf
  ${ZNV_DEJAVU_DIR}/DejaVuSansCondensed-Bold.ttf
  ${ZNV_DEJAVU_DIR}/DejaVuSansCondensed-Oblique.ttf
  ${ZNV_DEJAVU_DIR}/DejaVuSansCondensed-BoldOblique.ttf
  ${ZNV_DEJAVU_DIR}/DejaVuSansMono.ttf
  ${ZNV_DEJAVU_DIR}/DejaVuSansMono-Bold.ttf
  ${ZNV_DEJAVU_DIR}/DejaVuSansMono-Oblique.ttf
  ${ZNV_DEJAVU_DIR}/DejaVuSansMono-BoldOblique.ttf
  ${ZNV_DEJAVU_DIR}/DejaVuSerif.ttf
  ${ZNV_DEJAVU_DIR}/DejaVuSerif-Bold.ttf
  ${ZNV_DEJAVU_DIR}/DejaVuSerif-Italic.ttf
  ${ZNV_DEJAVU_DIR}/DejaVuSerif-BoldItalic.ttf
  ${ZNV_LIBERATION_DIR}/LiberationSans-Regular.ttf
  ${ZNV_LIBERATION_DIR}/LiberationSans-Bold.ttf
  ${ZNV_LIBERATION_DIR}/LiberationSans-Italic.ttf
  ${ZNV_LIBERATION_DIR}/LiberationSans-BoldItalic.ttf
  ${ZNV_LIBERATION_DIR}/LiberationSerif-Regular.ttf
  ${ZNV_LIBERATION_DIR}/LiberationSerif-Bold.ttf
  ${ZNV_LIBERATION_DIR}/LiberationSerif-Italic.ttf
  ${ZNV_LIBERATION_DIR}/LiberationSerif-BoldItalic.ttf
  ${ZNV_LIBERATION_DIR}/LiberationMono-Regular.ttf
  ${ZNV_LIBERATION_DIR}/LiberationMono-Bold.ttf
  ${ZNV_LIBERATION_DIR}/LiberationMono-Italic.ttf
  ${ZNV_LIBERATION_DIR}/LiberationMono-BoldItalic.ttf)

# East Asian faces (two of them collections) beside one Latin face: fixed
# and proportional twins with localised names, a family whose two files
# both claim the regular style (NanumSquare).
set(ZNV_FONTSET_cjk
  /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
  /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf
  /usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf
  /usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf
  /usr/share/fonts/truetype/nanum/NanumGothic.ttf
  /usr/share/fonts/truetype/nanum/NanumGothicBold.ttf
  /usr/share/fonts/truetype/nanum/NanumSquareR.ttf
  /usr/share/fonts/truetype/nanum/NanumSquareB.ttf
  /usr/share/fonts/truetype/wqy/wqy-microhei.ttc
  /usr/share/fonts/truetype/arphic/uming.ttc
  ${ZNV_LIBERATION_DIR}/LiberationSans-Regular.ttf)

# The wine prefixes of the tests are copies of one base prefix per
# architecture and locale (tests/scripts/make-wine-prefix.sh); the builds
# under build/ share theirs.
cmake_path(GET CMAKE_BINARY_DIR PARENT_PATH znv_builds)
if(znv_builds STREQUAL "${CMAKE_SOURCE_DIR}/build")
  set(znv_wine_base ${znv_builds}/wine-base)
else()
  set(znv_wine_base ${CMAKE_BINARY_DIR}/wine-base)
endif()
set(ZNV_WINE_BASE_DIR ${znv_wine_base} CACHE PATH "Folder of the base wine prefixes the tests copy")

# A set with no font at all.
set(ZNV_FONTSET_empty)

# znv_font_set(name files...): lays out build/fontsets/<name>/.
function(znv_font_set name)
  set(root ${CMAKE_BINARY_DIR}/fontsets/${name})
  file(REMOVE_RECURSE ${root}/fonts)
  file(MAKE_DIRECTORY ${root}/fonts ${root}/cache)
  foreach(font ${ARGN})
    get_filename_component(base ${font} NAME)
    file(CREATE_LINK ${font} ${root}/fonts/${base} SYMBOLIC)
  endforeach()
  file(WRITE ${root}/fonts.conf
"<?xml version=\"1.0\"?>
<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">
<fontconfig>
  <dir>${root}/fonts</dir>
  <cachedir>${root}/cache</cachedir>
</fontconfig>
")
  set_property(GLOBAL PROPERTY ZNV_FONTSET_DONE_${name} TRUE)
endfunction()

# znv_use_font_set(test set): the test sees only that set. Under wine the
# prefix is made once per set by a fixture, as wine caches its font list;
# the fixture reuses a prefix made for the same fonts.conf and font files
# (making one takes about 8 s). Wine finds fonts through fontconfig, so it
# sees exactly the set: Debian's wine ships no fonts of its own (no
# fonts-wine), and with the empty set it enumerates nothing and every font
# it creates is a "System" font without metrics. Tests of one set may run
# at once in its prefix (one wineserver for all, ~2 s to start it).
function(znv_use_font_set test name)
  get_property(done GLOBAL PROPERTY ZNV_FONTSET_DONE_${name})
  if(NOT done)
    znv_font_set(${name} ${ZNV_FONTSET_${name}})
    if(WIN32)
      # A 64-bit program needs a 64-bit prefix.
      if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        set(arch win64)
      else()
        set(arch win32)
      endif()
      add_test(NAME wineprefix_${name}
               COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${CMAKE_BINARY_DIR}/fontsets/${name}/wine WINEARCH=${arch}
                       ZNV_WINE_BASE=${ZNV_WINE_BASE_DIR}
                       FONTCONFIG_FILE=${CMAKE_BINARY_DIR}/fontsets/${name}/fonts.conf
                       sh ${CMAKE_SOURCE_DIR}/tests/scripts/make-wine-prefix.sh)
      set_tests_properties(wineprefix_${name} PROPERTIES FIXTURES_SETUP wine_${name} TIMEOUT 300)
    endif()
  endif()
  set(root ${CMAKE_BINARY_DIR}/fontsets/${name})
  set(env FONTCONFIG_FILE=${root}/fonts.conf ZNV_TEST_FONTSET=${name} ZNV_WINE_BASE=${ZNV_WINE_BASE_DIR})
  if(WIN32)
    list(APPEND env WINEPREFIX=${root}/wine WINEDEBUG=-all)
    set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED wine_${name})
  endif()
  set_tests_properties(${test} PROPERTIES ENVIRONMENT "${env}")
endfunction()
