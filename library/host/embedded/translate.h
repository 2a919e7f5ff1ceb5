#pragma once
// Crossing from the engine to the host interface: values become Variants, and every engine and
// file exception becomes host::Error with its message, so commands meet one failure type; a
// refusal of the model keeps its kind and the sheet and cells it names.

#include <exception>
#include <new>
#include <string>
#include <utility>

#include "engine/base/value.h"
#include "engine/model/errors.h"
#include "library/host/error.h"
#include "library/host/variant.h"

namespace host::embedded {

// A date-formatted number reads as a date.
Variant toVariant(const engine::Value& v, bool dateFormat);
engine::Value toEngineValue(const Variant& v);

Error refusalOf(const engine::Refused& refused);

// Runs `call`, turning any failure but host::Error and a failed allocation into host::Error.
template <class Call>
auto guarded(Call&& call) -> decltype(call()) {
  try {
    return call();
  } catch (const Error&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const engine::Refused& r) {
    throw refusalOf(r);
  } catch (const std::exception& e) {
    throw Error(e.what());
  }
}

}  // namespace host::embedded
