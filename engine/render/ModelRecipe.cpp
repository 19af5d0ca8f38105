/*
 * Turns a recipe's parts into its mesh, once on load with any problem going to the load report,
 * and again on request after the parts change.
 */
#include "engine/render/ModelRecipe.h"

#include "engine/reflect/LoadReport.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/ModelBuilder.h"

namespace engine {

void ModelRecipe::Reflect(TypeBuilder<ModelRecipe>& type) { type.Field("parts", &ModelRecipe::parts); }

void ModelRecipe::OnLoaded(LoadReport& report) {
  std::optional<ModelBuilder::Problem> problem;
  mesh = ModelBuilder::Build(parts, problem);
  if (problem) report.Fail(problem->field, problem->message);
}

// The problem's field and message are dropped here; only OnLoaded passes them on.
bool ModelRecipe::Rebuild() {
  std::optional<ModelBuilder::Problem> problem;
  mesh = ModelBuilder::Build(parts, problem);
  return !problem;
}

}  // namespace engine
