// "cs": the settings sheet. Its fixed cells are read by nearly every command; columns A to U
// are hidden so that nobody types over them, and the only visible text is a warning.

#include <string>

#include "library/core/workbook_model.h"
#include "template/builder/kit.h"
#include "template/builder/sheets.h"

namespace xlt {

namespace model = core::model;

// The last directory row on the home sheet: the five generated sheets end at row 40.
inline constexpr int kLastDirectoryRow = model::kVehicleSurveysRow;

void buildSettings(engine::Worksheet& cs) {
  Paper p(cs);
  const Look plain = Look().size(10).left();

  p.text(model::kMarkerCell, model::kWorkbookMarker, plain);
  // F1, the type code, stays empty until a parameter sheet is first shown.
  p.number(model::kLastDirectoryRowCell, kLastDirectoryRow, plain);
  // Greater than zero while at least one paper of the directory is shown.
  p.formula(model::kShownPapersCell,
            "=COUNTIF('首页'!$D$" + std::to_string(model::kFirstDirectoryRow) + ":$D$" +
                std::to_string(kLastDirectoryRow) + ",\"" + std::string(model::kShownMark) + "\")",
            plain);
  // While above 5 the show-or-hide hot key does nothing; 0 leaves it working.
  p.number(model::kShowHideGuardCell, 0, plain);

  p.text("V1:AD1", "系统设置页：存放本工作簿的标识与目录参数，由系统自动维护，请勿修改。",
         Look().size(10.5).bold().color(3).left());
  p.text("V2:AD2", "如误入本页，请关闭后返回“首页”继续操作。", looks::note());
  p.width("V", 10);

  cs.setColumnsHidden(1, 21, true);  // A:U
  cs.view().showHeadings = false;
  cs.view().activeCell = cell("V1");
  cs.view().selection = engine::RangeAddr::cell(cell("V1"));
}

}  // namespace xlt
