#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Printer.h"
#include "engine/scene/Runtime.h"
#include "engine/storage/Json.h"
#include "engine/storage/Resources.h"

namespace Core::Models {

// Loads the game's JSON resources (level lists, falling-words levels, the theme catalogue) into
// records. Never throws: a failure is written to the debug log and the caller gets no record.
class FileReader {
public:
    // Reads folder + "/" + fileName as T. "LevelData.json" and "LevelData" name the same resource.
    template <class T>
    static std::optional<T> GetDataFromFile(std::string_view fileName, std::string_view folder) {
        return GetDataFromFile<T>(fileName, folder, CurrentResources());
    }

    // The same with an explicit resource set (tools and tests with their own asset root).
    template <class T>
    static std::optional<T> GetDataFromFile(std::string_view fileName, std::string_view folder,
                                            Engine::Resources& resources) {
        try {
            const std::string path = std::string(folder) + "/" + WithoutJsonExtension(fileName);
            std::string error;
            const std::optional<std::string> text = resources.LoadText(path, &error);
            if (!text) {
                PrintError(error);
                return std::nullopt;
            }
            bool wasMappingError = false;
            std::optional<T> record = Engine::ParseRecord<T>(*text, &error, &wasMappingError);
            if (!record) {
                if (wasMappingError) {
                    PrintJsonError(error);
                } else {
                    PrintError(error);
                }
                return std::nullopt;
            }
            return record;
        } catch (const std::exception& e) {
            PrintError(e.what());
        } catch (...) {
            PrintError("unknown failure");
        }
        return std::nullopt;
    }

    // fileName with every ".json" taken out.
    static std::string WithoutJsonExtension(std::string_view fileName);

private:
    // The running engine's resources when there is one, else the process-wide set.
    static Engine::Resources& CurrentResources();
    static void PrintJsonError(const std::string& message);
    static void PrintError(const std::string& message);
};

}  // namespace Core::Models
