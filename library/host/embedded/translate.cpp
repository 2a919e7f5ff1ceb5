#include "library/host/embedded/translate.h"

namespace host::embedded {

namespace {
ErrorValue toHostError(engine::ErrorCode e) {
  switch (e) {
    case engine::ErrorCode::Null:
      return ErrorValue::Null;
    case engine::ErrorCode::Div0:
      return ErrorValue::Div0;
    case engine::ErrorCode::Value:
      return ErrorValue::Value;
    case engine::ErrorCode::Ref:
      return ErrorValue::Ref;
    case engine::ErrorCode::Name:
      return ErrorValue::Name;
    case engine::ErrorCode::Num:
      return ErrorValue::Num;
    case engine::ErrorCode::NA:
      return ErrorValue::NA;
  }
  return ErrorValue::Value;
}

engine::ErrorCode toEngineError(ErrorValue e) {
  switch (e) {
    case ErrorValue::Null:
      return engine::ErrorCode::Null;
    case ErrorValue::Div0:
      return engine::ErrorCode::Div0;
    case ErrorValue::Value:
      return engine::ErrorCode::Value;
    case ErrorValue::Ref:
      return engine::ErrorCode::Ref;
    case ErrorValue::Name:
      return engine::ErrorCode::Name;
    case ErrorValue::Num:
      return engine::ErrorCode::Num;
    case ErrorValue::NA:
      return engine::ErrorCode::NA;
  }
  return engine::ErrorCode::Value;
}
Refusal toRefusal(engine::Refused::Kind kind) {
  using K = engine::Refused::Kind;
  switch (kind) {
    case K::Other:
      return Refusal::Unclassified;
    case K::LockedCells:
      return Refusal::LockedCells;
    case K::ProtectedSheet:
      return Refusal::ProtectedSheet;
    case K::ProtectedStructure:
      return Refusal::ProtectedStructure;
    case K::WrongPassword:
      return Refusal::WrongPassword;
    case K::HiddenSheet:
      return Refusal::HiddenSheet;
    case K::LastVisibleSheet:
      return Refusal::LastVisibleSheet;
    case K::OutsideSheet:
      return Refusal::OutsideSheet;
    case K::MergedCells:
      return Refusal::MergedCells;
    case K::PageBreakLimit:
      return Refusal::PageBreakLimit;
    case K::InvalidFormula:
      return Refusal::InvalidFormula;
    case K::OutOfRange:
      return Refusal::OutOfRange;
  }
  return Refusal::Unclassified;
}
}  // namespace

Error refusalOf(const engine::Refused& refused) {
  return Error(toRefusal(refused.kind()), {refused.sheet(), refused.cells()}, refused.what());
}

Variant toVariant(const engine::Value& v, bool dateFormat) {
  switch (v.type()) {
    case engine::Value::Type::Empty:
      return {};
    case engine::Value::Type::Number:
      return dateFormat ? Variant::date(v.asNumber()) : Variant(v.asNumber());
    case engine::Value::Type::Text:
      return Variant(v.asText());
    case engine::Value::Type::Boolean:
      return Variant(v.asBoolean());
    case engine::Value::Type::Error:
      return Variant(toHostError(v.asError()));
  }
  return {};
}

engine::Value toEngineValue(const Variant& v) {
  switch (v.type()) {
    case Variant::Type::Empty:
      return {};
    case Variant::Type::Number:
    case Variant::Type::Date:
      return engine::Value::number(v.asNumber());
    case Variant::Type::Text:
      return engine::Value::text(v.asText());
    case Variant::Type::Boolean:
      return engine::Value::boolean(v.asBoolean());
    case Variant::Type::Error:
      return engine::Value::error(toEngineError(v.asError()));
  }
  return {};
}

}  // namespace host::embedded
