// Writes a seed corpus for fuzz_zeldump: one default-built record of every
// declared number, preceded by the target's control byte.
#include "catalogue.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_zeldump_seeds FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    int written = 0;
    for (auto table : {NavigationGroupCatalogue(), ExtendedGroupCatalogue(), MessageCatalogue()}) {
        for (const CatalogueEntry& entry : table) {
            auto record = entry.make(nullptr, 0);
            record->Set_checksum();
            const std::string name =
                std::string(entry.isGroup ? "group_" : "message_") + std::to_string(entry.number);
            std::ofstream out(folder / name, std::ios::binary);
            out.put(static_cast<char>(0x80 | 5)); // repair marks, reads of 36 bytes
            out.write(reinterpret_cast<const char*>(record->Get_data_pointer()),
                      record->Get_size());
            ++written;
        }
    }
    std::printf("%d seeds in %s\n", written, folder.c_str());
    return 0;
}
