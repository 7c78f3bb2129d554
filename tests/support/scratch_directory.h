#pragma once
// A fresh directory under /tmp for tests that touch real files, removed with
// everything in it when the test ends; and the same directory made the
// current one, for the files the program opens by their bare names.

#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>

struct ScratchDirectory {
    std::string path;

    ScratchDirectory()
    {
        char pattern[] = "/tmp/pbond-test-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~ScratchDirectory()
    {
        std::error_code ignored;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    std::string file(const std::string& name) const { return path + "/" + name; }

    void write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(file(name), std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const
    {
        std::ifstream in(file(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::set<std::string> names() const
    {
        std::set<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(path)) {
            out.insert(entry.path().filename().string());
        }
        return out;
    }
};

struct InScratchDirectory {
    ScratchDirectory dir;
    std::string previous;

    InScratchDirectory()
    {
        char buffer[4096];
        previous = getcwd(buffer, sizeof buffer) != nullptr ? buffer : "/";
        if (chdir(dir.path.c_str()) != 0) {
            throw std::runtime_error("cannot enter " + dir.path);
        }
    }
    ~InScratchDirectory() { (void)!chdir(previous.c_str()); }
    InScratchDirectory(const InScratchDirectory&) = delete;
    InScratchDirectory& operator=(const InScratchDirectory&) = delete;
};
