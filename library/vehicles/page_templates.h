#pragma once
// The vehicle generators show their page template for the run and hide it after, each as one
// step of the command: the first failing call ends that step, and the command goes on.

#include "library/host/host.h"
#include "library/papers/named_sheet.h"
#include "library/papers/page_stack.h"

namespace vehicles {

// Screen updating off; the structure and the active sheet unprotected; the template shown;
// screen updating on.
void showPageTemplate(host::Application& app, papers::NamedSheet& pageTemplate);

// Screen updating off; the structure and the active sheet unprotected; the template hidden;
// the active sheet protected plainly and the structure protected; screen updating on.
void hidePageTemplate(host::Application& app, papers::NamedSheet& pageTemplate);

// The directory lists the batch's sheet as shown, and the sheet is shown, screen updating off
// meanwhile. Unlike the template steps, each call is a step of its own that may fail alone.
void showGeneratedSheet(host::Application& app, papers::PageBatch& batch);

}  // namespace vehicles
