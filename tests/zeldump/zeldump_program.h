#pragma once

// Runs the zeldump program the tests build, as a user would.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

struct Program_run {
    int status;
    std::string out;
    std::string err;
};

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs a command through the shell with the arguments as written; its
// output and error text are caught in files named after `tag`.
inline Program_run RunCommand(const std::string& command, const std::string& tag = "zeldump")
{
    // Each test runs in a process of its own, possibly beside the others.
    const std::string dir = testing::TempDir() + std::to_string(getpid()) + "_";
    const std::string full = command + " >" + dir + tag + "_out 2>" + dir + tag + "_err";
    const int raw = std::system(full.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(dir + tag + "_out"),
            ReadFile(dir + tag + "_err")};
}

inline Program_run Zeldump(const std::string& arguments)
{
    return RunCommand(std::string(ZELDUMP_EXE) + " " + arguments);
}

// Writes a file in the test's temporary folder; returns its path.
inline std::string Write(const std::string& name, const std::string& bytes)
{
    const std::string path = testing::TempDir() + std::to_string(getpid()) + "_" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}
