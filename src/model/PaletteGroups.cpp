// The palette picker's sections: runs of consecutive catalogue rows that share a
// group, formed from the catalogue itself so the two can never disagree.
#include "model/Palette.h"

namespace {

// The core rows come first and belong to no section.
constexpr int firstGroupedRow = 12;

std::vector<Palette::Group> makeGroups() {
    std::vector<Palette::Group> groups;
    const std::vector<Palette>& rows = Palette::builtIn();
    for (int index = firstGroupedRow; index < static_cast<int>(rows.size()); ++index) {
        const QString& group = rows[static_cast<size_t>(index)].group;
        if (!groups.empty() && groups.back().name == group)
            groups.back().rows.push_back(index);
        else
            groups.push_back({group, {index}});
    }
    return groups;
}

}  // namespace

const std::vector<Palette::Group>& Palette::groups() {
    static const std::vector<Palette::Group> groups = makeGroups();
    return groups;
}
