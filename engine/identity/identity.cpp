/*
 * Holds the one process-wide Services, built empty on first use.
 */
#include "engine/identity/identity.h"

namespace engine::identity {

Services& Installed() {
  static Services services;
  return services;
}

}  // namespace engine::identity
