#pragma once

#include "document/VeltranoError.h"

#include <exception>
#include <new>
#include <string>

// What the exception being handled says, as the one error the user is shown: a VeltranoError as
// it is, a failed allocation as kMemoryError, any other exception under `otherName` with its own
// text. Call it only inside a catch block; an exception of no standard type goes on unwinding.
inline VeltranoError currentFailure(const std::string& otherName = "Error") {
  try {
    throw;
  } catch (const VeltranoError& error) {
    return error;
  } catch (const std::bad_alloc&) {
    return memoryError();
  } catch (const std::exception& error) {
    return VeltranoError(otherName, error.what());
  }
}
