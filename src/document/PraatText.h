#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Praat's text files ("ooTextFile"), long or short form, as the values they carry: numbers,
// texts in double quotes and flags in angle brackets (<exists>), with the labels of the long
// form ("xmin =", "points: size =", "points [1]:") and comments after '!' passed over. The
// readers of TextGrid and KlattGrid files take their values from here; every refusal is a
// VeltranoError of the reader's name with a reason that begins "line N: ".

enum class PraatTokenKind { Number, Text, Flag, End };

struct PraatToken {
  PraatTokenKind kind = PraatTokenKind::End;
  std::string text;
  int line = 1;
};

class PraatTextReader {
public:
  // `bytes` as Praat writes them: UTF-16 with its byte-order mark, UTF-8 with or without one,
  // or Latin-1 (older files).
  PraatTextReader(std::string_view bytes, std::string errorName);
  PraatTextReader(const PraatTextReader&) = delete;
  PraatTextReader& operator=(const PraatTextReader&) = delete;

  // The file type ("ooTextFile", or "ooTextFile short") and the object class, which must be
  // `objectClass`.
  void readHeader(std::string_view objectClass);

  // The next value, which must be of `kind`; `what` names it in the refusal.
  PraatToken expect(PraatTokenKind kind, const char* what);
  double number(const char* what); // finite
  // A count of things that follow; more than the file's bytes could hold is refused before
  // anything is made for them.
  std::size_t count(const char* what);
  // <exists> (true) or <absent> (false).
  bool exists(const char* what);
  // Refused when anything but blanks and comments follows.
  void expectEnd();

  // The line of the value read last.
  int lastLine() const { return m_lastLine; }
  [[noreturn]] void refuse(int line, const std::string& reason) const;

private:
  PraatToken next();
  void skipAllButValues();
  void skipPast(char close);
  std::string quoted();

  std::string m_errorName;
  std::string m_text;
  std::size_t m_at = 0;
  int m_line = 1;
  int m_lastLine = 1;
};
