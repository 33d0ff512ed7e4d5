#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Node;

// Screen, dialog and cell templates: each is a C++ factory registered under the resource path the
// game asks for ("Prefabs/UiDialogs/SettingsDialog"); instantiating one builds its subtree in code
// under the given parent.
class Templates {
public:
    using Factory = std::function<Node*(Node* parent)>;

    // Registers (or replaces) the factory for path.
    static void Register(std::string path, Factory factory);
    static bool Has(std::string_view path);
    // The node the factory built, or nullptr with a log line when path has no template.
    static Node* Instantiate(std::string_view path, Node* parent);
    static void Unregister(std::string_view path);
    static std::vector<std::string> RegisteredPaths();
};

}  // namespace Engine
