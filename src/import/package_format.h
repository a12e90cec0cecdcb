// The statistical packages whose data files the import reads and writes.
#pragma once

namespace import {

enum class PackageFormat { spss, stata };

}  // namespace import
