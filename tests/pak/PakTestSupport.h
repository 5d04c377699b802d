// The pack tests' fixture: a fresh application folder with its log, headless kit and a
// message-box sink that writes every box to stderr (where death tests look for it).
#pragma once
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class PakTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // " Data/Local/<type>/<name>", written with its folders.
    std::string WriteLocal(const std::string& inType, const std::string& inName, const std::string& inBytes);
    // " Data/Paks/<name>".
    std::string WritePack(const std::string& inName, const std::string& inBytes);
    std::string DataPath(const std::string& inName) const { return fFolder->DataPath(inName); }
    std::string Log() const;

    std::unique_ptr<TestAppFolder> fFolder;
};

// The list tags are stored scrambled.
std::string PakTest_Scramble(std::string inText);
