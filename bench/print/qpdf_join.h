#pragma once
// Two or more PDF documents joined with libqpdf, as a yardstick for our own join: the pages of
// every document copied into the first, the stream data written as it is.

#include <string>
#include <vector>

namespace bench {

std::string joinWithQpdf(const std::vector<std::string>& documents);

}  // namespace bench
