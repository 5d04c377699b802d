// The seams between the kit's SDL pieces and their headless counterparts (the virtual clock,
// the memory presenter, the input script, the message-box sink): calls that pass between
// platform/Kit_X.cpp and platform/Kit_X_Headless.cpp. For the kit's own files only; the
// rest of the program uses the public headers (Kit_Clock.h, Kit_Video.h, Kit_Input.h,
// Kit_System.h), which serve both.
#pragma once
#include <cstdint>

enum class Kit_WindowEvent;
struct Kit_Video_Rect;

// Clock (Kit_Clock_Headless.cpp): the virtual clock's reading, which advances it by its step.
uint32_t Kit_Priv_VirtualClock_Read();

// Video (Kit_Video_Headless.cpp): the memory presenter. Its window exists only as a flag;
// while copies are kept (Kit_Video_KeepPresentedPages), the part of each presented page that
// changed since the last present is copied for Kit_Video_LastPresented, whichever window
// shows it.
void Kit_Priv_MemoryVideo_OpenWindow();
void Kit_Priv_MemoryVideo_CloseWindow();
bool Kit_Priv_MemoryVideo_HasWindow();
void Kit_Priv_MemoryVideo_Keep(bool inKeep);
void Kit_Priv_MemoryVideo_Present(const uint16_t* inPage, const Kit_Video_Rect& inChanged);

// Input. The script (Kit_Input_Headless.cpp) is active from Kit_Input_SetScript to
// Kit_Input_ClearScript; while it is, the devices are ignored and it answers for the pads.
bool Kit_Priv_InputScript_IsActive();
// Plays the events that are due on the kit's clock.
void Kit_Priv_InputScript_Run();
uint32_t Kit_Priv_InputScript_PadButtons(int inPad);
// The input state that devices and script both feed (Kit_Input.cpp).
void Kit_Priv_Input_KeyDown(int inCode, bool inRepeat);
void Kit_Priv_Input_KeyUp(int inCode);
// A key as the hardware reports it: x = scan code + 128 when extended.
void Kit_Priv_Input_RawKeyDown(int inScanAndExtended);
void Kit_Priv_Input_QueueChar(char inChar);
void Kit_Priv_Input_MouseButton(int inBit, bool inDown);
void Kit_Priv_Input_MouseMove(int inX, int inY);
void Kit_Priv_Input_WindowEvent(Kit_WindowEvent inEvent);

// The display's loss (Kit_System.cpp): marks the display lost, makes the video forget its
// window (Kit_Video.cpp) and hands kDisplayLost to the window event handler (Kit_Input.cpp),
// which ends the process; ends it itself when the handler returns. Called on the main thread.
[[noreturn]] void Kit_Priv_DisplayLost();
void Kit_Priv_Video_ForgetWindow();
// Hands kDisplayLost to the handler once; false when no handler was set or it had the event.
bool Kit_Priv_Input_ReportDisplayLost();

// The end watch (Kit_System.cpp): Kit_CatchEndSignals starts watching end requests, and its
// signal handler reports each request (safe in a signal handler).
void Kit_Priv_WatchEndRequests();
void Kit_Priv_EndSignalled();

// System (Kit_System_Headless.cpp): hands a box to the message-box sink; false when no sink
// takes that kind of box.
bool Kit_Priv_Sink_Message(const char* inTitle, const char* inText);
bool Kit_Priv_Sink_YesNo(const char* inTitle, const char* inText, const char* inYesLabel, const char* inNoLabel,
                         bool& outAnswer);
