// Linked into the test executables of the suites that post: each test's database reconciles its
// books at the end of the test.
#include "livros.h"

namespace {
const bool kLivrosConferidosAoFim = (kvt::test::ConfereLivrosAoFim(), true);
}  // namespace
