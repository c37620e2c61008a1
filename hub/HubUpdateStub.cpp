#include "hub/Hub.h"

// TEMPORARY: a placeholder until the hub's self-update arrives from its own branch, whose
// definition replaces this file. The sidebar's update line already calls it.
void HubComponent::startHubUpdate() {}
