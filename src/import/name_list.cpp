/*
 * Splits a typed list in one scan from left to right, and writes a single name back in the same
 * form. Each turn of the outer loop reads one name, quoted or plain, and leaves the index on the
 * comma or at the end. Names that would be misread when plain are written quoted, so they read
 * back unchanged.
 */
#include "import/name_list.h"

namespace import {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

}  // namespace

// Empty names are kept: "q1," gives q1 and an empty name, and an empty list gives one empty name.
std::variant<std::vector<std::string>, NameListProblem> splitNameList(std::string_view list)
{
    std::vector<std::string> names;
    std::size_t i = 0;
    for (;;) {
        while (i < list.size() && isBlank(list[i]))
            ++i;
        std::string name;
        if (i < list.size() && list[i] == '"') {
            ++i;
            for (;;) {
                if (i == list.size())
                    return NameListProblem{name_list::UnclosedQuote{name}};
                // The doubled quote must be tested before the single one, or "a""b" would end
                // after a instead of reading as a"b.
                if (list[i] == '"' && i + 1 < list.size() && list[i + 1] == '"') {
                    name.push_back('"');
                    i += 2;
                } else if (list[i] == '"') {
                    ++i;
                    break;
                } else {
                    name.push_back(list[i++]);
                }
            }
            while (i < list.size() && isBlank(list[i]))
                ++i;
            if (i < list.size() && list[i] != ',')
                return NameListProblem{name_list::TextAfterClosingQuote{name}};
        } else {
            const std::size_t comma = list.find(',', i);
            const std::string_view field = list.substr(i, comma == std::string_view::npos ? std::string_view::npos : comma - i);
            if (field.find('"') != std::string_view::npos)
                return NameListProblem{name_list::QuoteInsideName{std::string(trimmed(field))}};
            name = std::string(trimmed(field));
            // Steps over the untrimmed field, blanks included, to land exactly on the comma or the
            // end.
            i += field.size();
        }
        names.push_back(std::move(name));
        if (i >= list.size())
            return names;
        ++i;  // the comma
    }
}

std::string listedName(const std::string& name)
{
    // The test for empty comes first because front() and back() need at least one character.
    const bool plain = !name.empty() && name.find_first_of(",\"") == std::string::npos && !isBlank(name.front())
                       && !isBlank(name.back());
    if (plain)
        return name;
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"')
            quoted.push_back('"');
        quoted.push_back(c);
    }
    return quoted + "\"";
}

}  // namespace import
