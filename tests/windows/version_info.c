/* Reads a Windows program's version resource back through the Windows API,
 * as Explorer's Properties do, and prints it one "Name: value" a line (the
 * fixed file and product versions, then the strings of the first language):
 *   wine version_info.exe <program.exe>
 * Built with mingw-w64 by tests/windows/test_wine_version_and_licences.sh. */
#include <windows.h>
#include <stdio.h>

static void print_utf8(const char* name, const wchar_t* value) {
    char out[1024];
    if (!WideCharToMultiByte(CP_UTF8, 0, value, -1, out, sizeof out, NULL, NULL)) out[0] = 0;
    printf("%s: %s\n", name, out);
}

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return 2;
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(argv[1], &ignored);
    if (!size) {
        printf("no version resource (error %lu)\n", GetLastError());
        return 1;
    }
    void* data = HeapAlloc(GetProcessHeap(), 0, size);
    if (!data || !GetFileVersionInfoW(argv[1], 0, size, data)) return 1;
    VS_FIXEDFILEINFO* fixed = NULL;
    UINT length = 0;
    if (!VerQueryValueW(data, L"\\", (void**)&fixed, &length) || fixed->dwSignature != 0xFEEF04BD) return 1;
    printf("Fixed file version: %u.%u.%u.%u\n", HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
           HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS));
    printf("Fixed product version: %u.%u.%u.%u\n", HIWORD(fixed->dwProductVersionMS),
           LOWORD(fixed->dwProductVersionMS), HIWORD(fixed->dwProductVersionLS), LOWORD(fixed->dwProductVersionLS));
    struct { WORD language, codepage; }* translations = NULL;
    if (!VerQueryValueW(data, L"\\VarFileInfo\\Translation", (void**)&translations, &length) || length < 4) return 1;
    static const wchar_t* const names[] = {L"CompanyName", L"FileDescription", L"FileVersion", L"LegalCopyright",
                                           L"ProductName", L"ProductVersion"};
    for (int i = 0; i < 6; ++i) {
        wchar_t path[128];
        wchar_t* value = NULL;
        swprintf(path, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translations[0].language, translations[0].codepage,
                 names[i]);
        char name[64];
        WideCharToMultiByte(CP_UTF8, 0, names[i], -1, name, sizeof name, NULL, NULL);
        if (VerQueryValueW(data, path, (void**)&value, &length) && length > 0) {
            print_utf8(name, value);
        } else {
            printf("%s: (none)\n", name);
        }
    }
    return 0;
}
