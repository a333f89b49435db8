// mkdb: builds the working database from the schema and seed files of db/.
#include <iostream>

#include "build/DatabaseBuilder.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: mkdb <db source folder> <database file>\n";
        return 2;
    }
    try {
        rwdb::buildDatabase(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "mkdb: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
