// The one failure of the solid model: an integer code saying what went wrong.
//   1 an object could not be made; 2 malformed or unexpected data; 3 a subtype was abandoned;
//   4 a bad argument to an attribute-chain operation; 5 an operation this kind does not
//   implement; 6 a missing object, reference, name or operation (also a reference to a record
//   of the wrong kind); 7 a split gave no piece; 10 a kind the target version cannot hold.
// Model-level entry points catch it and answer a bool or an int.
#pragma once

#include <exception>

namespace ACIS {

class ABException : public std::exception {
 public:
  explicit ABException(int code) noexcept : m_code(code) {}
  int code() const noexcept { return m_code; }
  const char* what() const noexcept override { return "solid model error"; }

 private:
  int m_code;
};

}  // namespace ACIS
