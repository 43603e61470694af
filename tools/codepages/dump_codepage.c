/* dump_codepage.c - prints what the Windows API (run under wine) does with
 * one code page, for generate.py: one line per byte (decoded with and
 * without MB_ERR_INVALID_CHARS), then one line per BMP character (encoded
 * with and without WC_NO_BEST_FIT_CHARS). With "acp" it prints GetACP() and
 * GetUserDefaultLangID().
 *
 *   dump_codepage.exe acp
 *   dump_codepage.exe CODEPAGE
 */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void PrintBytes(const char *bytes, int n, BOOL used)
{
    int i;
    if (n <= 0) {
        printf(" -");
        return;
    }
    printf(" ");
    for (i = 0; i < n; ++i)
        printf("%02x", (unsigned char)bytes[i]);
    printf("%s", used ? "!" : "");
}

int main(int argc, char **argv)
{
    UINT cp;
    unsigned b, c;
    if (argc < 2)
        return 2;
    if (!strcmp(argv[1], "acp")) {
        printf("%u %u\n", GetACP(), (unsigned)GetUserDefaultLangID());
        return 0;
    }
    cp = (UINT)atoi(argv[1]);
    for (b = 0; b < 256; ++b) {
        char in = (char)b;
        WCHAR loose = 0, strict = 0;
        int n = MultiByteToWideChar(cp, 0, &in, 1, &loose, 1);
        int m = MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, &in, 1, &strict, 1);
        printf("b %02x %d %04x %d %04x %d\n", b, n, loose, m, strict, IsDBCSLeadByteEx(cp, (BYTE)b) ? 1 : 0);
    }
    for (c = 1; c < 0x10000; ++c) {
        WCHAR w = (WCHAR)c;
        char out[8];
        BOOL used = FALSE;
        int n = WideCharToMultiByte(cp, 0, &w, 1, out, sizeof out, NULL, &used);
        printf("c %04x", c);
        PrintBytes(out, n, used);
        used = FALSE;
        n = WideCharToMultiByte(cp, WC_NO_BEST_FIT_CHARS, &w, 1, out, sizeof out, NULL, &used);
        PrintBytes(out, n, used);
        printf("\n");
    }
    return 0;
}
