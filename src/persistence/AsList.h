#pragma once

// Marks a record member that the stream holds as the platform's generic list
// (System.Collections.Generic.List`1) rather than as an array.
struct AsList {};
