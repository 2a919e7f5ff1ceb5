// The template's own paper sheets, listed in the home directory rows 6 to 35: the results
// summary, then the forms of an equipment appraisal's working file that the generators do not
// make. Each form is one A4 page: title, client and base date, a ruled table with the columns
// an appraiser fills in (on screen or by hand after printing), and the sign-off line.

#include <string>
#include <type_traits>

#include "engine/base/address.h"
#include "template/builder/kit.h"
#include "template/builder/sheets.h"

namespace xlt {

namespace {

struct FormColumn {
  std::string_view heading;
  double width;
};

// A ruled table. Row cells may be prefilled from `items` (the item column) and `bases` (the
// column after it); `formulas` are per-row formulas with "{r}" standing for the row number.
struct Form {
  std::string_view title;
  std::vector<FormColumn> columns;
  int rows;
  std::vector<std::string_view> items = {};
  std::vector<std::string_view> bases = {};
  std::vector<std::pair<int, std::string_view>> formulas = {};  // column index (0-based)
  bool landscape = false;
  double rowHeight = 21;
  std::string_view note = {};
};

// A page of headed sections: explanatory text written out, or a box left for writing.
struct Section {
  std::string_view heading;
  std::string_view body;  // empty: a box to write in
  double boxHeight = 0;
};

struct TextPaper {
  std::string_view title;
  std::vector<Section> sections;
};

std::string replaceRow(std::string_view formula, int row) {
  std::string out(formula);
  for (auto at = out.find("{r}"); at != std::string::npos; at = out.find("{r}"))
    out.replace(at, 3, std::to_string(row));
  return out;
}

std::string clientLine() { return "=\"被评估单位：\"&" + std::string(kClientCell); }
std::string dateLine() {
  return "=\"评估基准日：\"&IF(" + std::string(kBaseDateCell) + "=\"\",\"\",TEXT(" +
         std::string(kBaseDateCell) + ",\"yyyy年m月d日\"))";
}

void buildForm(engine::Worksheet& sheet, const Form& f) {
  Paper p(sheet);
  const int n = static_cast<int>(f.columns.size());
  const std::string last = engine::columnName(n);
  const std::string middle = engine::columnName((n + 1) / 2);
  const std::string afterMiddle = engine::columnName((n + 1) / 2 + 1);
  for (int c = 0; c < n; ++c) sheet.setColumnWidth(c + 1, c + 1, f.columns[c].width);

  p.height(1, 40);
  p.text("A1:" + last + "1", f.title, looks::title());
  p.lineBelow("A1:" + last + "1", engine::BorderStyle::Double);
  p.height(2, 22);
  p.formula("A2:" + middle + "2", clientLine(), Look().size(10).left());
  p.formula(afterMiddle + "2:" + last + "2", dateLine(), Look().size(10).right());
  p.height(3, 20);
  p.text("A3:" + middle + "3", "索引号：", Look().size(10).left());
  p.text(afterMiddle + "3:" + last + "3", "第　　页　共　　页", Look().size(10).right());

  p.height(4, 34);
  const Look heading = Look().size(10).bold().center().wrap().fill(15);
  for (int c = 0; c < n; ++c) p.text(engine::columnName(c + 1) + "4", f.columns[c].heading, heading);

  const int first = 5, end = first + f.rows - 1;
  const Look body = Look().size(10).center().wrap().unlocked();
  p.look("A" + std::to_string(first) + ":" + last + std::to_string(end), body);
  p.heights(first, end, f.rowHeight);
  for (int i = 0; i < f.rows; ++i) {
    const int row = first + i;
    const std::string r = std::to_string(row);
    p.number("A" + r, i + 1, Look().size(10).center());
    if (i < static_cast<int>(f.items.size()) && !f.items[i].empty())
      p.text("B" + r, f.items[i], Look(body).left());
    if (i < static_cast<int>(f.bases.size()) && !f.bases[i].empty())
      p.text("C" + r, f.bases[i], Look(body).left().size(9.5));
    for (const auto& [col, formula] : f.formulas)
      p.formula(engine::columnName(col + 1) + r, replaceRow(formula, row),
                Look().size(10).right().format("#,##0.00;-#,##0.00;"));
  }
  p.grid("A4:" + last + std::to_string(end));
  p.outline("A4:" + last + std::to_string(end), engine::BorderStyle::Medium);

  int row = end + 1;
  if (!f.note.empty()) {
    p.height(row, 30);
    p.text("A" + std::to_string(row) + ":" + last + std::to_string(row), f.note, looks::note().size(9));
    ++row;
  }
  p.height(row, 30);
  p.text("A" + std::to_string(row) + ":" + last + std::to_string(row),
         "编制人：　　　　　　　日期：　　　　　　　复核人：　　　　　　　日期：", Look().size(10).left());
  sheet.view().showGridLines = false;
  sheet.view().activeCell = engine::CellAddr{first, 2};
  sheet.view().selection = engine::RangeAddr::cell(engine::CellAddr{first, 2});
  p.printA4(f.landscape, 1);
}

void buildTextPaper(engine::Worksheet& sheet, const TextPaper& t) {
  Paper p(sheet);
  constexpr double kWidth = 90;
  p.widths("A", {2, kWidth, 2});
  p.height(1, 40);
  p.text("B1", t.title, looks::title());
  p.lineBelow("B1", engine::BorderStyle::Double);
  p.height(2, 22);
  p.formula("B2", clientLine() + "&\"　　　　\"&" + dateLine().substr(1), Look().size(10).left());
  int row = 3;
  for (const auto& s : t.sections) {
    p.height(row, 24);
    p.text("B" + std::to_string(row), s.heading, looks::section().size(11));
    ++row;
    const std::string b = "B" + std::to_string(row);
    if (s.body.empty()) {
      p.height(row, s.boxHeight);
      p.field(b, Look().size(10.5).left().top().wrap().unlocked());
      p.outline(b);
    } else {
      p.height(row, wrappedHeight(s.body, kWidth, 10.5));
      p.text(b, s.body, Look().size(10.5).left().top().wrap());
    }
    ++row;
  }
  p.height(row, 30);
  p.text("B" + std::to_string(row), "编制人：　　　　　　　日期：　　　　　　　复核人：　　　　　　　日期：",
         Look().size(10).left());
  sheet.view().showGridLines = false;
  p.printA4(false, 1);
}

// ---------------------------------------------------------------- the forms

const Form kWorkPlan{
    "评估工作计划及进度表",
    {{"序号", 5},
     {"工作阶段", 16},
     {"工作内容", 30},
     {"负责人", 10},
     {"计划起止时间", 14},
     {"完成情况", 12},
     {"备注", 10}},
    12,
    {"评估准备", "资料收集", "清查核实", "现场勘察", "市场调查询价", "评定估算", "汇总分析", "内部复核",
     "出具报告"},
    {},
    {},
    false,
    30,
};

const Form kVerification{
    "资产清查核实表",
    {{"序号", 5},
     {"资产名称", 17},
     {"规格型号", 13},
     {"计量单位", 7},
     {"申报数量", 8},
     {"核实数量", 8},
     {"存放地点", 13},
     {"核实方式", 10},
     {"差异说明", 14}},
    28,
};

const Form kStocktake{
    "设备盘点表",
    {{"序号", 5},
     {"设备名称", 16},
     {"规格型号", 13},
     {"设备编号", 11},
     {"账面数量", 8},
     {"实盘数量", 8},
     {"盘盈（＋）盘亏（－）", 10},
     {"使用状况", 10},
     {"备注", 12}},
    28,
};

const Form kOwnership{
    "产权核查记录表",
    {{"序号", 5},
     {"资产名称", 18},
     {"权属证明资料", 20},
     {"证明编号", 14},
     {"权利人", 14},
     {"核查结果", 12},
     {"备注", 10}},
    26,
    {},
    {},
    {},
    false,
    21,
    "权属证明资料包括购置合同、发票、付款凭证、车辆行驶证及登记证书、进口报关单等。",
};

const Form kSiteLog{
    "现场勘察工作记录",
    {{"序号", 5},
     {"勘察日期", 11},
     {"勘察地点", 16},
     {"勘察内容", 26},
     {"参加人员", 14},
     {"发现问题及处理", 21}},
    20,
    {},
    {},
    {},
    false,
    30,
};

const Form kInquiry{
    "询价记录表",
    {{"序号", 5},
     {"设备名称", 14},
     {"规格型号", 12},
     {"询价对象", 14},
     {"联系人及电话", 13},
     {"询价日期", 10},
     {"报价（元）", 11},
     {"价格内涵", 10},
     {"询价人", 8}},
    26,
    {},
    {},
    {},
    false,
    22,
    "价格内涵注明是否含税、含运费及安装调试费；报价应为评估基准日或接近基准日的价格。",
};

const Form kPriceSources{
    "价格资料来源表",
    {{"序号", 5},
     {"设备名称", 14},
     {"规格型号", 12},
     {"价格来源", 12},
     {"资料名称及出处", 20},
     {"价格（元）", 11},
     {"价格日期", 10},
     {"调整说明", 12}},
    26,
};

const Form kFeeStandards{
    "重置全价取费标准表",
    {{"序号", 5}, {"费用项目", 20}, {"计算基数", 22}, {"费率（%）", 10}, {"取费依据", 26}, {"备注", 12}},
    18,
    {"运杂费", "安装调试费", "基础费", "前期及其他费用", "其他费用", "资金成本", "国外运输费（进口）",
     "国外运输保险费（进口）", "关税（进口）", "增值税（进口）", "外贸手续费（进口）", "商检费（进口）",
     "银行财务费（进口）", "车辆购置税（车辆）", "上牌及其他费用（车辆）", "手续费（车辆）"},
    {"设备购置价", "设备购置价", "设备购置价", "设备购置价", "设备购置价", "含费价格，按合理工期的一半计息",
     "离岸价", "离岸价＋国外运费", "到岸价（人民币）", "到岸价＋关税", "离岸价", "到岸价（人民币）",
     "离岸价折合人民币", "购置价×10%×计征系数", "定额", "购置价"},
};

const Form kCapitalCost{
    "资金成本计算表",
    {{"序号", 5},
     {"设备名称", 18},
     {"计算基数（元）", 14},
     {"合理工期（年）", 10},
     {"利率（%）", 10},
     {"资金成本（元）", 14},
     {"计算说明", 22}},
    24,
    {},
    {},
    {{5, "=IF(C{r}=\"\",\"\",C{r}*E{r}/100*D{r}/2)"}},
    false,
    22,
    "资金成本＝计算基数×利率×合理工期÷2（资金在建设期内均匀投入）。",
};

const Form kImportedFees{
    "进口设备从属费用计算表",
    {{"序号", 5},
     {"设备名称", 14},
     {"离岸价（外币）", 11},
     {"币种", 6},
     {"汇率", 8},
     {"国外运保费（元）", 11},
     {"关税（元）", 10},
     {"增值税（元）", 10},
     {"银行财务费（元）", 10},
     {"外贸手续费（元）", 10},
     {"商检费（元）", 9},
     {"到岸完税价（元）", 12},
     {"备注", 10}},
    16,
    {},
    {},
    {},
    true,
    22,
};

const Form kRates{
    "汇率及税率取值表",
    {{"序号", 5}, {"项目", 24}, {"取值", 12}, {"取值日期", 12}, {"取值依据", 28}, {"备注", 12}},
    18,
    {"美元兑人民币汇率", "欧元兑人民币汇率", "日元兑人民币汇率", "英镑兑人民币汇率", "港币兑人民币汇率",
     "进口关税税率", "进口环节增值税税率", "国外运输费率", "国外运输保险费率", "外贸手续费率", "商检费率",
     "银行财务费率", "贷款利率（资金成本）"},
};

const Form kLifespans{
    "设备经济寿命年限参考表",
    {{"序号", 5}, {"设备类别", 24}, {"经济寿命年限（年）", 14}, {"取值依据", 30}, {"备注", 20}},
    22,
    {"通用机械设备", "专用机械设备", "动力设备", "传导设备", "起重运输设备", "锅炉及压力容器", "变配电设备",
     "工业炉窑", "仪器仪表", "电子设备", "办公设备", "运输车辆"},
};

const TextPaper kNewnessMethod{
    "成新率确定说明",
    {
        {"一、年限法成新率",
         "已使用年限＝（评估基准日－启用日期）÷360；年限法成新率＝尚可使用年限÷（已使用年限＋"
         "尚可使用年限）×100%。尚可使用年限由评估人员根据设备的经济寿命、使用维护状况和现场"
         "勘察结果综合确定。"},
        {"二、勘察成新率",
         "评估人员现场勘察设备的主要部件和运行状况，按状况调查表的评分标准逐项打分，"
         "各项得分之和即为勘察成新率。"},
        {"三、综合成新率",
         "机器设备和进口设备：有勘察成新率时，综合成新率＝年限法成新率×40%＋勘察成新率×60%；"
         "未勘察时取年限法成新率。综合成新率低于15%时按15%确定。"},
        {"四、运输车辆",
         "年限成新率＝（规定使用年限－已使用年限）÷规定使用年限；里程成新率＝（规定行驶里程－"
         "已行驶里程）÷规定行驶里程；勘察成新率为九项技术鉴定评分之和。三项俱全时综合成新率＝"
         "勘察×40%＋年限×30%＋里程×30%；未规定行驶里程时为勘察×60%＋年限×40%；未打分时为"
         "年限×60%＋里程×40%。"},
        {"五、本项目特别说明", "", 150},
    },
};

const Form kConditionScores{
    "设备技术状况鉴定表",
    {{"序号", 5},
     {"设备名称", 16},
     {"鉴定部位", 14},
     {"标准分", 8},
     {"技术状况描述", 30},
     {"评分", 8},
     {"备注", 12}},
    28,
};

const Form kKeyEquipment{
    "重点设备勘察记录",
    {{"序号", 5},
     {"设备名称", 16},
     {"规格型号", 12},
     {"勘察部位", 12},
     {"勘察情况", 28},
     {"照片编号", 10},
     {"勘察人", 10}},
    20,
    {},
    {},
    {},
    false,
    30,
};

const Form kScrapList{
    "待报废设备清单",
    {{"序号", 5},
     {"设备名称", 16},
     {"规格型号", 12},
     {"启用日期", 10},
     {"账面原值", 11},
     {"账面净值", 11},
     {"报废原因", 16},
     {"处理意见", 12}},
    28,
};

const Form kIdleList{
    "闲置设备清单",
    {{"序号", 5},
     {"设备名称", 16},
     {"规格型号", 12},
     {"启用日期", 10},
     {"闲置起始时间", 11},
     {"存放地点", 14},
     {"技术状况", 12},
     {"备注", 13}},
    28,
};

const Form kCountDifferences{
    "盘盈盘亏设备清单",
    {{"序号", 5},
     {"设备名称", 16},
     {"规格型号", 12},
     {"设备编号", 11},
     {"盘盈／盘亏", 9},
     {"数量", 7},
     {"账面原值", 11},
     {"原因说明", 22}},
    28,
};

const Form kOffBookList{
    "账外设备清单",
    {{"序号", 5},
     {"设备名称", 16},
     {"规格型号", 12},
     {"取得方式", 11},
     {"取得时间", 10},
     {"存放地点", 13},
     {"权属证明", 14},
     {"备注", 12}},
    28,
};

const Form kLicenceCheck{
    "车辆行驶证核对表",
    {{"序号", 5},
     {"车辆牌照号", 11},
     {"车辆名称", 14},
     {"行驶证登记所有人", 16},
     {"注册登记日期", 11},
     {"检验有效期至", 11},
     {"核对结果", 12},
     {"备注", 13}},
    28,
};

const Form kScrapStandards{
    "车辆报废标准参考表",
    {{"序号", 5},
     {"车辆类型", 26},
     {"规定使用年限（年）", 14},
     {"规定行驶里程（km）", 14},
     {"依据", 22},
     {"备注", 12}},
    18,
    {"小型、微型非营运载客汽车", "中型非营运载客汽车", "大型非营运载客汽车", "出租客运汽车", "公交客运汽车",
     "重型载货汽车", "中型载货汽车", "轻型载货汽车", "微型载货汽车", "专项作业车", "三轮汽车、低速货车",
     "摩托车"},
    {},
    {},
    false,
    22,
    "按评估基准日有效的机动车强制报废标准填写，车辆参数表S列、Q列据此录入。",
};

const Form kVehicleScores{
    "车辆勘察评分汇总表",
    {{"序号", 5},
     {"车辆牌照号", 10},
     {"车辆名称", 13},
     {"整车外观", 6.5},
     {"车架", 6.5},
     {"前后桥", 6.5},
     {"发动机", 6.5},
     {"变速箱", 6.5},
     {"转向系统", 6.5},
     {"制动系统", 6.5},
     {"电气系统", 6.5},
     {"轮胎及内饰", 6.5},
     {"合计", 8}},
    26,
    {},
    {},
    {{12, "=IF(COUNT(D{r}:L{r})=0,\"\",SUM(D{r}:L{r}))"}},
    false,
    22,
    "标准分：整车外观10、车架10、前后桥10、发动机20、变速箱10、转向系统10、制动系统15、"
    "电气系统5、轮胎及内饰10，合计100分；各项评分填入交通车辆参数表T至AB列。",
};

const Form kValueChanges{
    "评估增减值分析表",
    {{"序号", 5},
     {"资产类别", 18},
     {"账面价值（元）", 14},
     {"评估价值（元）", 14},
     {"增减值（元）", 13},
     {"增减率（%）", 10},
     {"主要原因", 20}},
    8,
    {"机器设备", "进口设备", "运输车辆", "电子及办公设备"},
    {},
    {{4, "=IF(AND(C{r}=\"\",D{r}=\"\"),\"\",D{r}-C{r})"},
     {5, "=IF(OR(C{r}=\"\",C{r}=0),\"\",(D{r}-C{r})/C{r}*100)"}},
};

const Form kCalculationReview{
    "评估计算复核表",
    {{"序号", 5},
     {"底稿编号", 11},
     {"设备名称", 16},
     {"复核内容", 20},
     {"发现问题", 18},
     {"处理结果", 14},
     {"复核人", 9}},
    28,
};

const Form kReviewOpinions{
    "底稿复核意见表",
    {{"序号", 5}, {"复核层次", 14}, {"复核意见", 36}, {"处理情况", 22}, {"复核人", 9}, {"日期", 9}},
    12,
    {"项目负责人复核", "", "", "部门负责人复核", "", "", "质量控制复核"},
    {},
    {},
    false,
    40,
};

const TextPaper kEquipmentNotes{
    "评估说明（设备部分）",
    {
        {"一、评估对象和范围", "", 70},
        {"二、设备概况", "", 90},
        {"三、评估依据", "", 70},
        {"四、评估过程", "", 90},
        {"五、评估方法", "", 70},
        {"六、评估结果", "", 70},
        {"七、特别事项说明", "", 80},
    },
};

const Form kDocuments{
    "资料清单及收取记录",
    {{"序号", 5},
     {"资料名称", 26},
     {"提供单位（人）", 14},
     {"提供日期", 11},
     {"份数", 7},
     {"接收人", 10},
     {"备注", 20}},
    28,
    {"资产评估申报表", "设备购置合同及发票", "设备台账及固定资产卡片", "车辆行驶证及登记证书",
     "进口设备报关单", "设备技术资料及说明书", "设备大修及技术改造记录", "产权证明文件"},
};

const Form kPhotos{
    "现场勘察照片记录",
    {{"序号", 5},
     {"照片编号", 10},
     {"设备名称", 16},
     {"拍摄部位", 14},
     {"拍摄日期", 11},
     {"拍摄人", 9},
     {"说明", 28}},
    28,
};

const Form kSignOff{
    "底稿签署页",
    {{"序号", 5},
     {"底稿名称", 26},
     {"索引号", 10},
     {"编制人", 10},
     {"编制日期", 11},
     {"复核人", 10},
     {"复核日期", 11},
     {"备注", 10}},
    26,
    {"评估结果汇总表", "机器设备评估工作底稿", "国产设备状况调查表", "进口设备底稿", "交通车辆底稿",
     "运输车辆状况调查表", "成新率确定说明", "评估说明（设备部分）"},
};

// The builder of one listed paper from its description (kept alive as a static constant).
template <class T>
std::function<void(engine::Worksheet&)> drawn(const T& paper) {
  if constexpr (std::is_same_v<T, Form>) return [&paper](engine::Worksheet& ws) { buildForm(ws, paper); };
  else return [&paper](engine::Worksheet& ws) { buildTextPaper(ws, paper); };
}

}  // namespace

const std::vector<ListedPaper>& listedPapers() {
  static const std::vector<ListedPaper> papers = {
      {"评估结果汇总表", "三张参数表的重置全价、评估值自动汇总", true, buildSummary},
      {"评估工作计划及进度表", "各阶段工作安排、负责人与完成情况", false, drawn(kWorkPlan)},
      {"资产清查核实表", "申报数量与核实数量的核对", false, drawn(kVerification)},
      {"设备盘点表", "现场盘点记录及盘盈盘亏", false, drawn(kStocktake)},
      {"产权核查记录表", "合同、发票、行驶证等权属资料核查", false, drawn(kOwnership)},
      {"现场勘察工作记录", "勘察日期、地点、内容与参加人员", false, drawn(kSiteLog)},
      {"询价记录表", "向厂家、经销商询价的记录", false, drawn(kInquiry)},
      {"价格资料来源表", "购置价的来源与调整说明", false, drawn(kPriceSources)},
      {"重置全价取费标准表", "各项费用的计算基数、费率与依据", false, drawn(kFeeStandards)},
      {"资金成本计算表", "按合理工期计算资金成本", false, drawn(kCapitalCost)},
      {"进口设备从属费用计算表", "进口设备到岸完税价的构成", false, drawn(kImportedFees)},
      {"汇率及税率取值表", "汇率、关税、增值税及各项费率取值", false, drawn(kRates)},
      {"设备经济寿命年限参考表", "各类设备经济寿命年限的取值", false, drawn(kLifespans)},
      {"成新率确定说明", "年限法、勘察法及综合成新率的确定方法", false, drawn(kNewnessMethod)},
      {"设备技术状况鉴定表", "主要部件技术状况鉴定与评分", false, drawn(kConditionScores)},
      {"重点设备勘察记录", "重点设备的勘察情况与照片", false, drawn(kKeyEquipment)},
      {"待报废设备清单", "待报废设备及处理意见", false, drawn(kScrapList)},
      {"闲置设备清单", "闲置设备及其技术状况", false, drawn(kIdleList)},
      {"盘盈盘亏设备清单", "盘点差异设备及原因", false, drawn(kCountDifferences)},
      {"账外设备清单", "未入账设备及其权属", false, drawn(kOffBookList)},
      {"车辆行驶证核对表", "车辆行驶证与申报资料的核对", false, drawn(kLicenceCheck)},
      {"车辆报废标准参考表", "规定使用年限与行驶里程的取值", false, drawn(kScrapStandards)},
      {"车辆勘察评分汇总表", "多辆车辆九项技术鉴定评分", false, drawn(kVehicleScores)},
      {"评估增减值分析表", "账面价值与评估价值的增减及原因", false, drawn(kValueChanges)},
      {"评估计算复核表", "逐项复核评估计算的记录", false, drawn(kCalculationReview)},
      {"底稿复核意见表", "各级复核意见及处理情况", false, drawn(kReviewOpinions)},
      {"评估说明（设备部分）", "设备评估说明的撰写底稿", false, drawn(kEquipmentNotes)},
      {"资料清单及收取记录", "被评估单位提供资料的清单", false, drawn(kDocuments)},
      {"现场勘察照片记录", "勘察照片的编号与说明", false, drawn(kPhotos)},
      {"底稿签署页", "各底稿的编制、复核签署", false, drawn(kSignOff)},
  };
  return papers;
}

}  // namespace xlt
