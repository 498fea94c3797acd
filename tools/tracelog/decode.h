// The parameters of the messages people read most, decoded beside the raw
// values: sizes, positions, mouse and key messages, commands, timers.
#pragma once

#include <stdint.h>

#include <string>

// Appends " (...)" for a message's parameters, or nothing when it has no
// decoding. `bits` is the width of the values, 32 or 64.
void TL_DecodeParameters(std::string* to, uint32_t msg, uint64_t wparam, uint64_t lparam, int bits);

// Appends " (...)" for a result that has a meaning of its own (WM_NCHITTEST).
void TL_DecodeResult(std::string* to, uint32_t msg, uint64_t result, int bits);
