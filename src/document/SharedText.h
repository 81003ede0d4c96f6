#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

// An immutable text shared by copies. Every cell of a row carries its parameter's name and
// definition; sharing them keeps a long document (tens of thousands of frames) small and its
// cells cheap to copy.
class SharedText {
public:
  SharedText() : m_text(empty()) {}
  explicit SharedText(std::string text)
      : m_text(std::make_shared<const std::string>(std::move(text))) {}

  const std::string& str() const { return *m_text; }
  operator const std::string&() const { return *m_text; }

  friend bool operator==(const SharedText& a, const SharedText& b) {
    return a.m_text == b.m_text || *a.m_text == *b.m_text;
  }
  friend bool operator==(const SharedText& a, std::string_view b) { return *a.m_text == b; }
  friend std::ostream& operator<<(std::ostream& out, const SharedText& t) {
    return out << *t.m_text;
  }

private:
  static const std::shared_ptr<const std::string>& empty() {
    static const auto text = std::make_shared<const std::string>();
    return text;
  }
  std::shared_ptr<const std::string> m_text;
};
