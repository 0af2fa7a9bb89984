// The little string-macro language of reactive text: literal text with "$(name,arg,...)" calls
// in it, evaluated innermost first. Expressions come from strangers' drawings, so evaluation is
// bounded: the expression is read up to a fixed length, calls nest to a fixed depth, the whole
// evaluation makes a fixed number of calls, and the result never grows beyond the 255
// characters a result holds. A malformed call gives the language's own error marks instead of
// failing: "$?" (syntax), "$(name,??)" (bad arguments), "$(name)??" (unknown function) and
// "$(++)" (result too long). Of the machine, a drawing learns the date and time and nothing more.
#pragma once

#include "platform/kernel/OdString.h"

// Where "getvar" looks variables up.
class OdDieselVariables {
 public:
  virtual ~OdDieselVariables() = default;
  // The variable's value as text; false for a name that is not known.
  virtual bool value(const OdString& name, OdString& text) const = 0;
  // The current local date and time as a Julian day with the fraction of the day: what
  // "$(edtime,0,...)" and "$(getvar,date)" show. The clock by default; tests fix it.
  virtual double julianNow() const;
};

// The characters a status line of this system holds, as "$(linelen)" reports it: a constant,
// since a drawing has no business learning about the screen it is shown on.
constexpr int kDieselLineLength = 80;

constexpr int kDieselResultLimit = 255;
constexpr int kDieselExpressionLimit = 4096;
constexpr int kDieselDepthLimit = 32;
constexpr int kDieselCallLimit = 10000;

// Evaluates `expression`; `variables` may be null (then every variable is unknown).
OdString odEvaluateDiesel(const OdString& expression, const OdDieselVariables* variables);
