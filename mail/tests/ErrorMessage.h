#pragma once
// The text of the error a call raises, for tables of refused inputs.
#include "mail/MxExceptions.h"

#include <string>

namespace mailtest {

// The message of the mail error AF raises, or "(no error)".
template <class F> std::string ErrorMessageOf(F AF) {
    try {
        AF();
    } catch (const mail::EMxException& e) {
        return e.Message;
    }
    return "(no error)";
}

// The message of the error of type E that AFunction raises, or
// "<no exception>".
template <class E, class F> std::string MessageOf(F&& AFunction) {
    try {
        AFunction();
    } catch (const E& e) {
        return e.Message.c_str();
    }
    return "<no exception>";
}

} // namespace mailtest
