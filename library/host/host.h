#pragma once
// The spreadsheet host as the commands speak to it: application, workbooks, worksheets and
// ranges, values as Variant, every failure as host::Error.
// Commands see only this. No engine and no Qt header may be included here.

#include "library/host/application.h"
#include "library/host/error.h"
#include "library/host/range.h"
#include "library/host/variant.h"
#include "library/host/workbook.h"
#include "library/host/worksheet.h"
