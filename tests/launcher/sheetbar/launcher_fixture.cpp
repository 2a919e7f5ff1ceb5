#include "tests/launcher/sheetbar/launcher_fixture.h"

#include "library/commands/method_table.h"
#include "library/core/protection_password.h"
#include "library/host/host.h"

namespace launcher_test {

fs::path LauncherTest::appraisalWithSelectedRow() {
  auto& app = host::embedded::processApplication();
  host::Workbook& fresh = app.open(core::templatePath());
  // Shown and selected as the appraiser does it: the sheet's welcome box, then the start number.
  boxes_.answer(ui::Answer::Ok);
  EXPECT_EQ(commands::run(27), core::Ending::Done);  // xspapergencs
  host::Worksheet& params = fresh.worksheet(kParameters);
  params.unprotect(core::protectionPassword());
  params.range("C1").setValue(host::Variant::date(45000));
  host::ProtectOptions full;
  full.allowFormattingCells = true;
  params.protect(core::protectionPassword(), full);
  params.range("C5").setValue(host::Variant("数控车床"));
  params.range("D5").setValue(host::Variant("CK6150"));
  params.range("F5").setValue(1);
  params.range("I5").setValue(host::Variant::date(45000 - 3600));
  params.range("O5").setValue(1000);
  params.range("W5").setValue(10);
  boxes_.type("1");
  EXPECT_EQ(commands::run(30), core::Ending::Done);  // xzgcsb
  boxes_.clear();
  fs::path file = dir_ / "appraisal.xlsx";
  fresh.saveAs(file);
  app.reset();
  runner_->openWorkbook(file);
  return file;
}

}  // namespace launcher_test
