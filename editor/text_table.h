#pragma once
// A table of texts indexed by number, for the tables that live for the
// whole run (a name for every user, every conference, every user's
// protocol). The texts stand one after another in one block of characters
// and each entry is four bytes: on the largest board the tables take about
// what their texts take, not a string object of 32 bytes and often a block
// of its own for each of some 85,000 entries.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

class TextTable {
 public:
  TextTable() = default;
  TextTable& operator=(std::initializer_list<std::string_view> texts);

  size_t size() const { return entries_.size(); }
  // const, so that "table[i] = text" is an error, never a quiet no-op on
  // a copy: an entry changes only by Set.
  const std::string_view operator[](size_t i) const;
  void Set(size_t i, std::string_view text);
  // Entry i takes the text of entry other, sharing its characters: a text
  // that many entries hold (a protocol's name) is kept once.
  void SetSameAs(size_t i, size_t other);

  // count entries, each the text: every text set before is dropped.
  void assign(size_t count, std::string_view text = {});
  // Entries added at the end are empty; entries past count are dropped.
  void resize(size_t count);
  void push_back(std::string_view text);

 private:
  uint32_t Store(std::string_view text);

  std::string chars_;
  std::vector<uint32_t> entries_;  // offset in chars_ << 8 | length (255: the length leads the text)
};

}  // namespace editor
