// The function classes the kernel names (operators, bracket literals, calls, subscripts, member access) whose
// bodies come with the function library, and the list node's named class. The kernel holds a stand-in of each
// library class (QBFcnKernelClasses.cpp), registered under that class's class name only; it serves while no class
// of that class name is linked in, and fails as not available yet when evaluated. The kernel reaches them through
// KernelFunctionClass (QBFcnMgr.h); language names and categories come with the library's registration.
#pragma once

#include "QBFunctionNode.h"

// The list node under the name "exprl".
class FCN_ListExprNode : public TQBListExprNode {
  QB_NODE_CLASS(FCN_ListExprNode, TQBListExprNode)
};
