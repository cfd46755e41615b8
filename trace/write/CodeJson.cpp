/*
 * Builds the JSON as text, joining three arrays: files, places and chains. A place names its file
 * by index and a chain names its places by index, so the arrays keep the order of the vectors
 * given; an entry dropped or moved in one would shift what the others point to.
 */
#include "CodeJson.h"

#include "StepList.h"

namespace {

// Gives {3, 7} as "[3,7]" and no values as "[]"; `list` is empty before the first value alone, so
// no comma leads or trails.
std::string numbers(const std::vector<int>& values) {
    std::string list;
    for (const int value : values) {
        list += (list.empty() ? "" : ",") + std::to_string(value);
    }
    return "[" + list + "]";
}

}  // namespace

std::string CodeJson::of(const CodeMap& map) {
    return of(map.files(), map.places(), map.chains());
}

std::string CodeJson::of(const std::vector<SourceFile>& sourceFiles,
                         const std::vector<CodeMap::Place>& sourcePlaces,
                         const std::vector<CodeMap::Chain>& sourceChains) {
    std::string files;
    for (const SourceFile& file : sourceFiles) {
        files += (files.empty() ? "" : ",\n") + std::string("[") +
                 StepList::quoted(std::string(file.name)) + "," +
                 StepList::quoted(std::string(file.text)) + "]";
    }
    std::string places;
    for (const CodeMap::Place& place : sourcePlaces) {
        places += (places.empty() ? "" : ",") + std::string("[") +
                  StepList::quoted(place.function) + "," + std::to_string(place.file) + "," +
                  std::to_string(place.line) + "]";
    }
    std::string chains;
    for (const CodeMap::Chain& chain : sourceChains) {
        chains += (chains.empty() ? "" : ",\n") + std::string("{\"f\":") + numbers(chain.frames);
        if (chain.loop != CodeMap::Loop::kNone) {
            chains += R"(,"lf":)" + std::to_string(chain.loopFrame) + R"(,"lk":")" +
                      CodeMap::loopName(chain.loop) + R"(","lt":)" +
                      std::to_string(chain.loopTotal);
        }
        // "b" and "s" are written even when empty, while the loop keys, "t" and "r" are left out
        // when there is nothing to tell, so a reader must allow for their absence.
        chains += ",\"b\":" + numbers(chain.begun) + ",\"s\":" + numbers(chain.silent);
        if (!chain.typed.empty()) {
            chains += ",\"t\":" + numbers(chain.typed);
        }
        if (!chain.ran.empty()) {
            std::string ran;
            for (const CodeMap::Ran& statement : chain.ran) {
                // Pairs of place and count: place 4 run once and place 7 run twice come out as
                // [[4,1],[7,2]].
                ran += (ran.empty() ? "[" : ",[") + std::to_string(statement.place) + "," +
                       std::to_string(statement.count) + "]";
            }
            chains += ",\"r\":[" + ran + "]";
        }
        chains += "}";
    }
    return "{\"files\":[\n" + files + "],\n\"places\":[" + places + "],\n\"chains\":[\n" + chains +
           "]}";
}
