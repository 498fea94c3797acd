// The generic-text names of the C run-time, mapped to the char forms as the
// Windows headers map them in a build without _UNICODE.
#pragma once

#if defined(UNICODE) || defined(_UNICODE)
#error "the host platform layer maps the generic names to the ANSI (A) forms only: build for the host without UNICODE and _UNICODE"
#endif

// Lets source written with the generic-text names compile as plain char code: the type names
// become char types, and the macros swap each function name for its C library counterpart. Nothing
// here declares those functions, so the code that uses them must include <stdio.h>, <string.h>,
// <ctype.h> and the like.
typedef char _TCHAR;
typedef signed char _TSCHAR;
typedef unsigned char _TUCHAR;
typedef char _TXCHAR;
typedef int _TINT;

// The literal passes through without an L prefix, so _T("a") is a char array of 2 bytes and a
// count of characters equals a count of bytes.
#define __T(x) x
#define _T(x) __T(x)
#define _TEXT(x) __T(x)

#define _tWinMain WinMain
#define _tmain main
#define _tprintf printf
#define _ftprintf fprintf
#define _stprintf sprintf
#define _vtprintf vprintf
#define _vftprintf vfprintf
#define _vstprintf vsprintf
#define _tscanf scanf
#define _stscanf sscanf
#define _fgetts fgets
#define _fputts fputs
#define _tfopen fopen
#define _tgetenv getenv
#define _tcslen strlen
#define _tcscpy strcpy
#define _tcsncpy strncpy
#define _tcscat strcat
#define _tcsncat strncat
#define _tcscmp strcmp
#define _tcsncmp strncmp
#define _tcschr strchr
#define _tcsrchr strrchr
#define _tcsstr strstr
#define _tcsspn strspn
#define _tcscspn strcspn
#define _tcspbrk strpbrk
#define _tcstok strtok
#define _tcstol strtol
#define _tcstoul strtoul
#define _tcstod strtod
#define _tcsftime strftime
#define _ttoi atoi
#define _ttol atol
// The argument must be EOF or fit an unsigned char, so where plain char is signed a character
// above 127 goes through _TUCHAR first.
#define _istalpha isalpha
#define _istdigit isdigit
#define _istspace isspace
#define _istupper isupper
#define _istlower islower
#define _istalnum isalnum
#define _totupper toupper
#define _totlower tolower
