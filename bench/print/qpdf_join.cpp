#include "bench/print/qpdf_join.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <memory>

namespace bench {

std::string joinWithQpdf(const std::vector<std::string>& documents) {
  std::vector<std::unique_ptr<QPDF>> read;
  for (const std::string& d : documents) {
    read.push_back(std::make_unique<QPDF>());
    read.back()->processMemoryFile("half", d.data(), d.size());
  }
  QPDFPageDocumentHelper pages(*read.front());
  for (std::size_t i = 1; i < read.size(); ++i)
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*read[i]).getAllPages())
      pages.addPage(page, false);
  QPDFWriter writer(*read.front());
  writer.setOutputMemory();
  writer.setDecodeLevel(qpdf_dl_none);
  writer.write();
  const auto buffer = writer.getBufferSharedPointer();
  return {reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize()};
}

}  // namespace bench
