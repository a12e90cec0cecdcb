#include "texts/item_choice_text.h"

#include <variant>

namespace texts {

namespace {

namespace name_list = import::name_list;

struct NameListWording {
    std::string operator()(const name_list::UnclosedQuote& p) const
    {
        return "the quote before " + p.name + " is not closed";
    }
    std::string operator()(const name_list::TextAfterClosingQuote& p) const
    {
        return "text follows the closing quote of \"" + p.name + "\"; put a comma between names";
    }
    std::string operator()(const name_list::QuoteInsideName& p) const
    {
        return "a quote inside " + p.name + "; quote the whole name, doubling its quotes, as in \"a \"\"b\"\"\"";
    }
};

}  // namespace

std::string nameListProblemText(const import::NameListProblem& p) { return std::visit(NameListWording{}, p); }

}  // namespace texts
