/* A C99 host (no _Static_assert): the header's layout checks still run. */
#include <znv.h>

#if defined(ZNV_STATIC_ASSERT) || defined(ZNV_STATIC_ASSERT_NAME)
#error "znv.h leaks its check macros"
#endif

int FontDescSizeInC99(void)
{
    return (int)sizeof(ZNV_FontDesc);
}
