/* dump_scripts.c - prints the script name that EnumFontFamiliesExW gives
 * for each charset of the installed fonts, in UTF-8: "charset name" lines.
 * Run by generate.py under wine in each locale; the names are the
 * translations of the locale's language.
 */
#include <windows.h>
#include <stdio.h>

static WCHAR seen[256][LF_FACESIZE];

static int CALLBACK Proc(const LOGFONTW *lf, const TEXTMETRICW *tm, DWORD type, LPARAM p)
{
    const ENUMLOGFONTEXW *e = (const ENUMLOGFONTEXW *)lf;
    BYTE cs = e->elfLogFont.lfCharSet;
    (void)tm, (void)type, (void)p;
    if (!seen[cs][0])
        lstrcpynW(seen[cs], e->elfScript, LF_FACESIZE);
    return 1;
}

int main(void)
{
    HDC dc = CreateCompatibleDC(0);
    LOGFONTW lf;
    int i;
    memset(&lf, 0, sizeof lf);
    lf.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExW(dc, &lf, Proc, 0, 0);
    for (i = 0; i < 256; i++) {
        char utf8[4 * LF_FACESIZE];
        if (!seen[i][0])
            continue;
        WideCharToMultiByte(CP_UTF8, 0, seen[i], -1, utf8, sizeof utf8, NULL, NULL);
        printf("%d %s\n", i, utf8);
    }
    return 0;
}
