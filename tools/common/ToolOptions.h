#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Tools {

// A command line of a project tool the user got wrong: the message names the option.
struct ToolOptionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The command line of a project tool: "--name VALUE" (or "--name=VALUE") options, "--flag"
// switches, options that may repeat, and plain arguments; "-h" and "--help" ask for the usage.
// Every tool reads its options this way, so they all answer a mistake the same way.
class ToolOptions {
public:
    ToolOptions& Value(std::string name, std::string* target) {
        values[std::move(name)] = target;
        return *this;
    }
    ToolOptions& Repeated(std::string name, std::vector<std::string>* target) {
        repeated[std::move(name)] = target;
        return *this;
    }
    ToolOptions& Switch(std::string name, bool* target) {
        switches[std::move(name)] = target;
        return *this;
    }
    // Plain arguments (not starting with "-"); without a target they are refused.
    ToolOptions& Plain(std::vector<std::string>* target) {
        plain = target;
        return *this;
    }

    // False when the usage was asked for. Throws ToolOptionError for an unknown option, a missing
    // or empty value, or a plain argument nobody takes.
    bool Parse(int argc, const char* const* argv) const {
        for (int i = 1; i < argc; ++i) {
            std::string arg = argv[i];
            if (arg == "-h" || arg == "--help") return false;
            if (arg.empty() || arg[0] != '-') {
                if (!plain) throw ToolOptionError("unexpected argument '" + arg + "' (see --help)");
                plain->push_back(arg);
                continue;
            }
            std::string value;
            bool inlineValue = false;
            if (const auto eq = arg.find('='); eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg.resize(eq);
                inlineValue = true;
            }
            if (auto s = switches.find(arg); s != switches.end()) {
                if (inlineValue) throw ToolOptionError(arg + " takes no value");
                *s->second = true;
                continue;
            }
            const auto v = values.find(arg);
            const auto r = repeated.find(arg);
            if (v == values.end() && r == repeated.end())
                throw ToolOptionError("unknown option " + arg + " (see --help)");
            if (!inlineValue) {
                if (i + 1 >= argc) throw ToolOptionError(arg + " needs a value");
                value = argv[++i];
            }
            if (value.empty()) throw ToolOptionError(arg + " needs a value");
            if (v != values.end())
                *v->second = value;
            else
                r->second->push_back(value);
        }
        return true;
    }

private:
    std::map<std::string, std::string*, std::less<>> values;
    std::map<std::string, std::vector<std::string>*, std::less<>> repeated;
    std::map<std::string, bool*, std::less<>> switches;
    std::vector<std::string>* plain = nullptr;
};

}  // namespace Tools
