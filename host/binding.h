// The names of one library's binding to the host. The build names the
// library (KAPREL_BINDING), and its binding lives in a namespace of that
// name inside host: libraries linked into one program, as in the playground
// for the browser, keep their own entry and their own looked-up services.
#pragma once

#ifdef KAPREL_BINDING
#define KAPREL_BINDING_BEGIN inline namespace KAPREL_BINDING {
#define KAPREL_BINDING_END }
#else
#define KAPREL_BINDING_BEGIN
#define KAPREL_BINDING_END
#endif
