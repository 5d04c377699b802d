// The tagged-text parser: values written as a key followed by "<value>", found in file order,
// with typed readers and a three-line error report in the log.
#pragma once
#include "G_GameObject_ID.h"
#include "U_Utils.h"

#include <cstdint>

// Clears the error flag; stores whether errors are reported and the file name shown in the
// reports (at most 31 characters; empty for NULL).
void U_Token_SetUpForParsing(const char* inFileName, bool inReportErrors);
bool U_Token_WereErrorsFoundInParsing();
// Reports an error found by a reader of its own (a value the typed readers accept but the
// caller cannot use), in the same three lines and under the same conditions as theirs.
void U_Token_ReportError(const char* inMessage, int inPosition, const char* inKey);

// The value after the key found from text + inOutPosition: a pointer just behind the start
// marker, with its length; the position becomes the end marker's offset. NULL when the key or
// a marker is missing. The text is not changed.
const char* U_Token_GetPtrAndLength(const char* inText, const char* inKey, int& inOutPosition, int& outLength,
                                    const char* inStartMarker, const char* inEndMarker);

// Typed readers, each searching "<" and ">" after the key from the position on; the out value
// is left unchanged when nothing valid is found (RECT is first zeroed).
void U_Token_GetID(const char* inText, int& inOutPosition, const char* inKey, G_GameObject_ID& outID);
void U_Token_GetInt(const char* inText, int& inOutPosition, const char* inKey, int& outValue);
void U_Token_GetFloat(const char* inText, int& inOutPosition, const char* inKey, float& outValue);
void U_Token_GetBoolean(const char* inText, int& inOutPosition, const char* inKey, bool& outValue);
void U_Token_GetString(const char* inText, int& inOutPosition, const char* inKey, char* outValue, int inSize);
void U_Token_GetColor(const char* inText, int& inOutPosition, const char* inKey, uint16_t& outPixel);
void U_Token_GetRect(const char* inText, int& inOutPosition, const char* inKey, U_Rect& outRect);

// Destructive search: finds the key from text + inPosition, cuts the text at the first start
// marker and terminates the value at its end marker (end markers right after the start marker
// are skipped). Returns the value, its offset in outPosition; NULL when something is missing.
// Callers that read several values restore their working copy before each search.
char* U_Token_Get(char* inOutText, int inPosition, const char* inKey, int& outPosition, const char* inStartMarker,
                  const char* inEndMarker);
// The same from the start of the text; a missing key is always logged.
char* U_Token_Get(char* inOutText, const char* inKey, const char* inStartMarker, const char* inEndMarker);
// The value that U_Token_Get (six arguments) would give on a fresh copy of the text, found
// and reported the same way but without writing into the text: a pointer to its first
// character and its length, or NULL.
const char* U_Token_Find(const char* inText, int inPosition, const char* inKey, int& outPosition, int& outLength,
                         const char* inStartMarker, const char* inEndMarker);

// Number scans in the standard "%i" and "%f" forms (leading blanks skipped); false, and the
// value unchanged, when the text holds no number.
bool U_Token_ScanInt(const char* inText, int& outValue);
bool U_Token_ScanFloat(const char* inText, float& outValue);
// Splits a "left, top, right, bottom" value at commas into a rectangle (missing numbers stay 0).
void U_Token_ScanRect(const char* inText, U_Rect& outRect);
