#pragma once
// Small helpers for speaking UNO from the adapter: text both ways, property values, and one
// place where the office's exceptions become host::Error. Internal to the office host.

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/NoSuchElementException.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/IllegalArgumentException.hpp>
#include <com/sun/star/lang/IndexOutOfBoundsException.hpp>
#include <com/sun/star/uno/Exception.hpp>
#include <com/sun/star/uno/Reference.hxx>
#include <com/sun/star/uno/Sequence.hxx>
#include <rtl/ustring.hxx>

#include <chrono>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "library/host/error.h"

namespace host::office {

namespace css = ::com::sun::star;
using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

inline rtl::OUString ou(std::string_view s) {
  return rtl::OStringToOUString(rtl::OString(s.data(), static_cast<sal_Int32>(s.size())),
                                RTL_TEXTENCODING_UTF8);
}
inline std::string utf8(const rtl::OUString& s) {
  const rtl::OString o = rtl::OUStringToOString(s, RTL_TEXTENCODING_UTF8);
  return std::string(o.getStr(), static_cast<std::size_t>(o.getLength()));
}

inline css::beans::PropertyValue property(const char* name, const Any& value) {
  css::beans::PropertyValue p;
  p.Name = rtl::OUString::createFromAscii(name);
  p.Value = value;
  return p;
}

inline Sequence<css::beans::PropertyValue> properties(const std::vector<css::beans::PropertyValue>& list) {
  return Sequence<css::beans::PropertyValue>(list.data(), static_cast<sal_Int32>(list.size()));
}

template <class T>
T get(const Reference<css::beans::XPropertySet>& set, const char* name) {
  T value{};
  set->getPropertyValue(rtl::OUString::createFromAscii(name)) >>= value;
  return value;
}

template <class T>
void put(const Reference<css::beans::XPropertySet>& set, const char* name, const T& value) {
  set->setPropertyValue(rtl::OUString::createFromAscii(name), Any(value));
}

// Runs `call`; an exception of the office becomes host::Error saying what failed, with the
// office's own message. Passwords never reach these messages: callers that pass one catch
// the office's answer themselves and say only that the password was wrong.
// Where the time over the pipe goes: every guarded call is timed under the words of `what`
// before the first quote (so "cannot write the cells of 'X'" counts for every sheet).
void recordCall(std::string_view what, double seconds);

struct CallTimer {
  std::string_view what;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  ~CallTimer() {
    recordCall(what, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
};

// An office exception as host::Error: the kind where the exception's type says it (a name the
// office does not know is a missing sheet, an index past the end lies outside the sheet).
inline Error officeRefusal(Refusal kind, std::string_view what, const css::uno::Exception& e) {
  const std::string detail = utf8(e.Message);
  return Error(kind, {}, std::string(what) + (detail.empty() ? ": the office refused" : ": " + detail));
}

template <class Call>
auto guarded(std::string_view what, Call&& call) -> decltype(call()) {
  const CallTimer timer{what};
  try {
    return call();
  } catch (const Error&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const css::container::NoSuchElementException& e) {
    throw officeRefusal(Refusal::MissingSheet, what, e);
  } catch (const css::lang::IndexOutOfBoundsException& e) {
    throw officeRefusal(Refusal::OutsideSheet, what, e);
  } catch (const css::lang::DisposedException& e) {
    // The bridge is gone with the office: every later call would fail the same way.
    throw officeRefusal(Refusal::HostGone, what, e);
  } catch (const css::uno::Exception& e) {
    throw officeRefusal(Refusal::Unclassified, what, e);
  } catch (const std::exception& e) {
    throw Error(std::string(what) + ": " + e.what());
  }
}

}  // namespace host::office
