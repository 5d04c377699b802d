// The manager registry: the display name of every initialised module, in registration
// order, with its start and end logged.
#pragma once
#include "U_LinkedList.h"

#include <cstdint>

struct U_Manager_Entry {
    int32_t integrity;
    char name[128];
    bool log;
};

void U_Manager_Init();
void U_Manager_ShutDown();
void U_Manager_Register(const char* inName, bool inLog);
void U_Manager_Deregister(const char* inName, bool inLog);
// The registered names, for diagnostics and tests (NULL when not initialised).
const U_LinkedList* U_Manager_GetList();
