#include "CodeJson.h"

#include "StepList.h"

namespace {

std::string numbers(const std::vector<int>& values) {
    std::string list;
    for (const int value : values) {
        list += (list.empty() ? "" : ",") + std::to_string(value);
    }
    return "[" + list + "]";
}

}  // namespace

std::string CodeJson::of(const CodeMap& map) {
    std::string files;
    for (const SourceFile& file : map.files()) {
        files += (files.empty() ? "" : ",\n") + std::string("[") +
                 StepList::quoted(std::string(file.name)) + "," +
                 StepList::quoted(std::string(file.text)) + "]";
    }
    std::string places;
    for (const CodeMap::Place& place : map.places()) {
        places += (places.empty() ? "" : ",") + std::string("[") +
                  StepList::quoted(place.function) + "," + std::to_string(place.file) + "," +
                  std::to_string(place.line) + "]";
    }
    std::string chains;
    for (const CodeMap::Chain& chain : map.chains()) {
        chains += (chains.empty() ? "" : ",\n") + std::string("{\"f\":") + numbers(chain.frames);
        if (chain.loop != CodeMap::Loop::kNone) {
            chains += R"(,"lf":)" + std::to_string(chain.loopFrame) + R"(,"lk":")" +
                      CodeMap::loopName(chain.loop) + R"(","lt":)" +
                      std::to_string(chain.loopTotal);
        }
        chains += ",\"b\":" + numbers(chain.begun) + ",\"s\":" + numbers(chain.silent) + "}";
    }
    return "{\"files\":[\n" + files + "],\n\"places\":[" + places + "],\n\"chains\":[\n" + chains +
           "]}";
}
