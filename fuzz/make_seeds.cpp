// Writes a seed corpus of records: one default-built record of every
// declared number, preceded by the target's control bytes (by default
// fuzz_zeldump's), and one file of them all behind each other.
#include "catalogue.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: fuzz_zeldump_seeds FOLDER [CONTROL_BYTE...]\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // Repair marks, reads of 36 bytes.
    std::string control(1, static_cast<char>(0x80 | 5));
    if (argc > 2) {
        control.clear();
        for (int i = 2; i < argc; ++i)
            control += static_cast<char>(std::strtoul(argv[i], nullptr, 0));
    }
    std::string all = control;
    std::filesystem::create_directories(folder);
    int written = 0;
    for (auto table : {NavigationGroupCatalogue(), ExtendedGroupCatalogue(), MessageCatalogue()}) {
        for (const CatalogueEntry& entry : table) {
            auto record = entry.make(nullptr, 0);
            record->Set_checksum();
            const std::string name =
                std::string(entry.isGroup ? "group_" : "message_") + std::to_string(entry.number);
            std::ofstream out(folder / name, std::ios::binary);
            const std::string image(reinterpret_cast<const char*>(record->Get_data_pointer()),
                                    record->Get_size());
            out << control << image;
            all += image;
            ++written;
        }
    }
    std::ofstream(folder / "all", std::ios::binary) << all;
    std::printf("%d seeds in %s\n", written, folder.c_str());
    return 0;
}
