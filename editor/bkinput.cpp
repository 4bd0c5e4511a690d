#include "editor/bkinput.h"

namespace editor {

namespace {

using namespace platform;  // the key codes

// F1 to F10, Home, End and the vertical movement keys end an input that
// allows exits.
bool IsExitScan(int scan) {
  return (scan >= kScanF1 && scan <= kScanF10) || scan == kScanHome || scan == kScanUp || scan == kScanPageUp ||
         scan == kScanEnd || scan == kScanDown || scan == kScanPageDown;
}

class LineInput {
 public:
  LineInput(Keyboard& keyboard, int row, int column, int maxLength, int filter, bool masked)
      : keyboard_(keyboard), con_(keyboard.console()), row_(row), column_(column), maxLength_(maxLength),
        filter_(filter), masked_(masked) {}

  LineAnswer Run(bool exitsAllowed, std::string_view text) {
    text_ = text;
    con_.ShowCursor(false);
    con_.Locate(row_, column_);
    con_.Print(Shown(text_) + std::string(Blanks(maxLength_ - static_cast<int>(text_.size())), ' '), false);
    con_.Locate(row_, column_);
    index_ = 1;
    con_.ShowCursor(true);

    bool beep = false;
    int exitKey = 0;
    while (exitKey == 0) {
      if (beep) {
        con_.Bell();
        beep = false;
      }
      platform::DosKey key = keyboard_.ReadKey();
      if (key.extended())
        exitKey = Extended(key.scan(), exitsAllowed, beep);
      else
        exitKey = Plain(key.ch(), exitsAllowed, beep);
    }
    con_.ShowCursor(false);
    con_.CursorShape(7, 7);
    return {text_, exitKey};
  }

 private:
  static size_t Blanks(int n) { return n > 0 ? static_cast<size_t>(n) : 0; }
  // The column of the character at index i of the field. Every field ends
  // on its row, the place after its last character too, so that the cursor
  // stands at the column of its index wherever it goes.
  int ColumnOf(int i) const { return column_ + i - 1; }
  int Length() const { return static_cast<int>(text_.size()); }
  std::string Shown(std::string_view s) const { return masked_ ? std::string(s.size(), '*') : std::string(s); }

  void MoveTo(int i) {
    con_.Locate(row_, ColumnOf(i));
    index_ = i;
  }

  // Reprints the text from index i (1-based) and a blank after it, then puts
  // the cursor at index to.
  void Repaint(int i, int to) {
    con_.ShowCursor(false);
    con_.Locate(row_, ColumnOf(i));
    con_.Print(Shown(std::string_view(text_).substr(static_cast<size_t>(i - 1))) + " ", false);
    MoveTo(to);
    con_.ShowCursor(true);
  }

  int Extended(int scan, bool exitsAllowed, bool& beep) {
    int i = index_;
    switch (scan) {
      case kScanRight:
        if (i <= Length())
          MoveTo(i + 1);
        else
          beep = true;
        return 0;
      case kScanLeft:
        if (i > 1)
          MoveTo(i - 1);
        else
          beep = true;
        return 0;
      case kScanDelete:
        if (i <= Length()) {
          text_.erase(static_cast<size_t>(i - 1), 1);
          Repaint(i, i);
        } else {
          beep = true;
        }
        return 0;
      case kScanInsert:
        insert_ = !insert_;
        if (insert_)
          con_.CursorShape(0, 7);
        else
          con_.CursorShape(7, 7);
        return 0;
      default:
        if (IsExitScan(scan) && exitsAllowed) return scan;
        beep = true;
        return 0;
    }
  }

  int Plain(int ch, bool exitsAllowed, bool& beep) {
    int i = index_;
    switch (ch) {
      case kBackspace:
        if (i == 1) {
          beep = true;
        } else if (i > Length()) {
          text_.pop_back();
          con_.ShowCursor(false);
          con_.Locate(row_, ColumnOf(i - 1));
          con_.Print(" ", false);
          MoveTo(i - 1);
          con_.ShowCursor(true);
        } else {
          text_.erase(static_cast<size_t>(i - 2), 1);
          Repaint(i - 1, i - 1);
        }
        return 0;
      case kTab:
        if (exitsAllowed) return kTab;
        beep = true;
        return 0;
      case kEnter:
      case kEsc:
        return ch;
      default:
        break;
    }
    if (!Passes(ch, i)) {
      beep = true;
      return 0;
    }
    Place(static_cast<char>(ch), i, beep);
    return 0;
  }

  // What the filter lets through, and a whole number's "-" typed only at
  // the first column.
  bool Passes(int ch, int i) const {
    const auto c = static_cast<unsigned char>(ch);
    if (!shared::TypableIn(filter_, c)) return false;
    return filter_ != kFilterWholeNumber || c != '-' || i == 1;
  }

  // The character typed at index i: the cursor moves on past it.
  void Place(char c, int i, bool& beep) {
    if (i > maxLength_) {
      beep = true;
    } else if (i > Length()) {
      text_.push_back(c);
      con_.Print(Shown(std::string_view(&c, 1)), false);
      index_ = i + 1;
    } else if (!insert_) {
      text_[static_cast<size_t>(i - 1)] = c;
      con_.Print(Shown(std::string_view(&c, 1)), false);
      index_ = i + 1;
    } else if (Length() >= maxLength_) {
      beep = true;
    } else {
      text_.insert(static_cast<size_t>(i - 1), 1, c);
      con_.ShowCursor(false);
      con_.Print(Shown(std::string_view(text_).substr(static_cast<size_t>(i - 1))), false);
      MoveTo(i + 1);
      con_.ShowCursor(true);
    }
  }

  Keyboard& keyboard_;
  platform::Console& con_;
  int row_;
  int column_;
  int maxLength_;
  int filter_;
  bool masked_;
  bool insert_ = false;
  std::string text_;
  // The index of the character under the cursor, from 1; length + 1 when
  // the cursor stands after the last character.
  int index_ = 1;
};

}  // namespace

LineAnswer BKINPUT(Keyboard& keyboard, int Row, int Column, int MaxLength, int Filter, std::string_view Text,
                   bool ExitsAllowed, bool Masked) {
  LineInput input(keyboard, Row, Column, MaxLength, Filter, Masked);
  return input.Run(ExitsAllowed, Text);
}

}  // namespace editor
