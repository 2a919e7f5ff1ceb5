#pragma once
// The one password that protects every protected sheet and the workbook structure. It is a
// setting: PAPERGEN_PROTECTION_PASSWORD, defaulting to the password the appraisal workbooks
// have always carried, so existing workbooks keep opening. It is never printed or logged.

#include <string>

namespace core {

std::string protectionPassword();

// The password the template is built with and the appraisal workbooks have always carried;
// a new workbook is protected again under protectionPassword().
std::string templatePassword();

}  // namespace core
