// The times and cells of a figure's walk as its client walks it.
#include "tools/testserver/client_walk.h"

namespace testserver {

ClientWalk::ClientWalk(const Cell& from, const std::vector<Cell>& cells, int64_t first_ms, int64_t cell_ms)
    : from_(from) {
    int64_t at = first_ms;
    for (const Cell& cell : cells) {
        steps_.push_back({cell, at});
        at += cell_ms;
    }
}

size_t ClientWalk::Current(int64_t ms) const {
    size_t i = 0;
    while (i < steps_.size() && steps_[i].second <= ms)
        ++i;
    return i;
}

Cell ClientWalk::NextCell(int64_t ms) const {
    if (steps_.empty())
        return from_;
    const size_t i = Current(ms);
    return steps_[i < steps_.size() ? i : steps_.size() - 1].first;
}

Cell ClientWalk::StepsFrom(int64_t ms) const {
    const size_t i = Current(ms);
    if (i >= steps_.size())
        return NextCell(ms);
    return i == 0 ? from_ : steps_[i - 1].first;
}

std::optional<Cell> ClientWalk::Before(const Cell& cell) const {
    for (size_t i = 0; i < steps_.size(); ++i)
        if (steps_[i].first == cell)
            return i == 0 ? from_ : steps_[i - 1].first;
    return std::nullopt;
}

std::optional<int64_t> ClientWalk::Arrival(int64_t ms) const {
    const size_t i = Current(ms);
    if (i >= steps_.size())
        return std::nullopt;
    return steps_[i].second;
}

}  // namespace testserver
