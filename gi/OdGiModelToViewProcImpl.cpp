/*
 * Carries model geometry through one transform and eye geometry through another into output
 * coordinates, joins both streams and sends them through the clip stack to the attached
 * destination. Each entry is a split whose second output feeds a world-coordinate branch,
 * connected only while that branch has a real destination. The model stack, the world-to-eye
 * matrix and the eye-to-output matrix are shared by transforms, deviations and clipping, and a
 * change to one of them refreshes the transform nodes. A clip boundary is placed with the matrices
 * current at its push, so these must be set beforehand.
 */
#include <vector>
#include "gi/OdGiAxisScale.h"
#include "gi/OdGiConveyorEmbranchment.h"
#include "gi/OdGiExtendedClipBoundary.h"
#include "gi/OdGiModelToViewProc.h"
#include "gi/OdGiXformImpl.h"
#include "gi/clipping/OdGiClipStack.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// The largest length of the three axis columns: how much a transform stretches a tolerance.
class ZeroDeviation : public OdGiDeviation {
 public:
  // Stands in as the world deviation while no source is assigned, so worldDeviation has an object
  // to return a reference to.
  double deviationFor(OdGiDeviationType, const OdGePoint3d&) const override { return 0.0; }
};

// A deviation with either a source to ask or five fixed values.
class FixedOrSourcedDeviation : public OdGiDeviation {
 public:
  // The source has to be cleared, because the deviations below ask it first and would otherwise
  // ignore the new values. assignSource leaves the fixed values alone, so a later null source
  // brings them back into use.
  void assignFixed(const double values[5]) {
    for (int i = 0; i < 5; ++i) m_fixed[i] = values[i];
    m_source = nullptr;
  }
  void assignSource(const OdGiDeviation* source) { m_source = source; }

 protected:
  double fixedFor(OdGiDeviationType kind) const {
    // The cast folds two checks into one: a negative kind becomes a very large unsigned number and
    // fails the same comparison as 5 or more.
    if (unsigned(kind) >= 5) throw OdError(eInvalidIndex);
    return m_fixed[kind];
  }
  const OdGiDeviation* m_source = nullptr;
  double m_fixed[5] = {0, 0, 0, 0, 0};
};

}  // namespace

class OdGiModelToViewProcImpl : public OdGiModelToViewProc, public OdGiConveyorOutput {
 public:
  // The members given *this only store the reference here, since the owner is not finished yet;
  // they read it later, when asked. The body then wires the fixed part of the stream: split to
  // transform to join. The world transforms are joined to each other but not yet fed by the
  // splits.
  OdGiModelToViewProcImpl()
      : m_model(*this),
        m_eye(*this),
        m_modelSplit(makeSplit()),
        m_eyeSplit(makeSplit()),
        m_world(*this),
        m_clips(m_clipJoin) {
    m_modelToEye.inputSide().attachSource(m_modelSplit->outputSide());
    m_eyeToOutput.inputSide().attachSource(m_eyeSplit->outputSide());
    m_clipJoin.attachSource(m_modelToEye.outputSide());
    m_clipJoin.attachSource(m_eyeToOutput.outputSide());
    m_worldJoin.attachSource(m_modelToWorld.outputSide());
    m_worldJoin.attachSource(m_eyeToWorld.outputSide());
    m_clips.setEyeDeviation(&m_eye);
  }

  void attachConveyorContext(OdGiConveyorContext* context) override {
    m_context = context;
    m_modelToEye.attachConveyorContext(context);
    m_eyeToOutput.attachConveyorContext(context);
    m_modelSplit->attachConveyorContext(context);
    m_eyeSplit->attachConveyorContext(context);
    // The world transforms get the context even while their branch is disconnected, so
    // switchWorldBranch need not supply it later.
    m_modelToWorld.attachConveyorContext(context);
    m_eyeToWorld.attachConveyorContext(context);
    m_clips.attachConveyorContext(context);
  }
  OdGiConveyorInput& modelEntry() override { return m_modelSplit->inputSide(); }
  OdGiConveyorInput& eyeEntry() override { return m_eyeSplit->inputSide(); }
  OdGiConveyorOutput& outputSide() override { return *this; }
  OdGiConveyorOutput& worldOutput() override { return m_world; }

  void attachDestination(OdGiConveyorGeometry& destination) override {
    m_destination = &destination;
    m_clips.setDestination(destination);
  }
  OdGiConveyorGeometry& destinationSink() const override { return *m_destination; }

  void setEyeToOutputTransform(const OdGeMatrix3d& matrix) override {
    m_eyeToOutputMatrix = matrix;
    updateTransforms();
  }
  OdGeMatrix3d eyeToOutputTransform() const override { return m_eyeToOutputMatrix; }

  void setEyeCoordinateSystem(const OdGePoint3d& origin, const OdGeVector3d& x,
                              const OdGeVector3d& y, const OdGeVector3d& z) override {
    OdGeMatrix3d frame;
    // The frame built from the eye's origin and axes maps eye coordinates to world, hence the
    // inverse below. With unit axes and origin (10,0,0), the world point (10,0,0) becomes the
    // eye's origin. The axes must be independent for an inverse to exist.
    frame.setCoordSystem(origin, x, y, z);
    setWorldToEyeTransform(frame.inverse());
  }
  void setWorldToEyeTransform(const OdGeMatrix3d& matrix) override {
    const bool wasIdentity = !m_worldToEyeSet;
    m_worldToEye = matrix;
    // False means identity within the comparison's tolerance, and lets the other methods skip a
    // multiplication or an inverse. Going from identity to identity returns before the transform
    // nodes are touched.
    m_worldToEyeSet = !matrix.isEqualTo(OdGeMatrix3d());
    if (wasIdentity && !m_worldToEyeSet) return;
    updateTransforms();
  }
  OdGeMatrix3d worldToEyeTransform() const override { return m_worldToEye; }
  OdGeMatrix3d eyeToWorldTransform() const override {
    return m_worldToEyeSet ? m_worldToEye.inverse() : OdGeMatrix3d();
  }
  OdGeMatrix3d modelToEyeTransform() const override { return m_modelToEyeMatrix; }
  OdGeMatrix3d eyeToModelTransform() const override { return m_modelToEyeMatrix.inverse(); }

  void pushModelTransform(const OdGeMatrix3d& matrix) override {
    // The new matrix goes on the right, so it acts on a point before the older ones. With a shift
    // by (10,0,0) on top, pushing a scale by 2 takes (1,0,0) to (2,0,0) and then to (12,0,0).
    // Entries hold the full product, so popping needs no inverse.
    m_modelStack.push_back(m_modelStack.empty() ? matrix : m_modelStack.back() * matrix);
    m_worldToModelValid = false;
    updateTransforms();
  }
  void popModelTransform() override {
    if (m_modelStack.empty()) throw OdError(eNotApplicable);
    m_modelStack.pop_back();
    m_worldToModelValid = false;
    updateTransforms();
  }
  OdGeMatrix3d modelToWorldTransform() const override {
    return m_modelStack.empty() ? OdGeMatrix3d() : m_modelStack.back();
  }
  OdGeMatrix3d worldToModelTransform() const override {
    if (m_modelStack.empty()) return OdGeMatrix3d();
    // The inverse is worked out on first request and kept until a push or pop clears the flag. A
    // new method that alters the stack must clear it too.
    if (!m_worldToModelValid) {
      m_worldToModel = m_modelStack.back().inverse();
      m_worldToModelValid = true;
    }
    return m_worldToModel;
  }

  // The boundary's points lie in its clip space, which its two matrices relate to the model
  // space current at the push. A boundary that cannot be read clips nothing but still nests.
  void pushClipBoundary(OdGiClipBoundary* boundary, OdGiAbstractClipBoundary* absolute) override {
    OdGeMatrix3d clipToWorld = modelToWorldTransform();
    bool readable = boundary != nullptr;
    if (boundary) {
      try {
        // Read from right to left: out of clip space, through the block reference matrix, then
        // through the model stack to world. If the inverse throws, the assignment has not happened
        // and clipToWorld still holds the plain model-to-world matrix.
        clipToWorld =
            clipToWorld * boundary->m_xInverseBlockRefXForm * boundary->m_xToClipSpace.inverse();
      } catch (const OdError&) {
        readable = false;
      }
    }
    const OdGeMatrix3d clipToOutput =
        m_eyeToOutputMatrix * (m_worldToEyeSet ? m_worldToEye * clipToWorld : clipToWorld);
    // An unreadable boundary is pushed as null, not skipped, so that the caller's matching
    // popClipBoundary removes this entry and not an outer one.
    m_clips.push(readable ? boundary : nullptr, absolute, clipToOutput, m_eyeToOutputMatrix);
  }
  void popClipBoundary() override { m_clips.pop(); }
  bool isClipping() const override { return m_clips.depth() > 0; }
  bool isEverythingClipped() const override { return m_clips.everythingClipped(); }

  void assignFixedDeviations(const double deviations[5]) override {
    m_model.assignFixed(deviations);
    m_eye.assignFixed(deviations);
    // Fixed values serve the model and eye deviations only; the world deviation answers zero after
    // this call.
    m_worldSource = &m_zero;
  }
  void assignDeviation(const OdGiDeviation* source) override {
    m_model.assignSource(source);
    m_eye.assignSource(source);
    m_worldSource = source ? source : &m_zero;
  }
  const OdGiDeviation& worldDeviation() const override { return *m_worldSource; }
  const OdGiDeviation& modelDeviation() const override { return m_model; }
  const OdGiDeviation& eyeDeviation() const override { return m_eye; }
  void setClipSpace(OdUInt32 space) override { m_clipSpace = space; }
  OdUInt32 clipSpace() const override { return m_clipSpace; }

 private:
  class ModelDeviation : public FixedOrSourcedDeviation {
   public:
    explicit ModelDeviation(const OdGiModelToViewProcImpl& owner) : m_owner(owner) {}
    double deviationFor(OdGiDeviationType kind, const OdGePoint3d& point) const override {
      const bool pushed = !m_owner.m_modelStack.empty();
      if (m_source) {
        // With nothing pushed, model and world coordinates coincide and the point can go to the
        // source as it is. Otherwise it is taken to world first, because the source is asked in
        // world coordinates.
        if (!pushed) return m_source->deviationFor(kind, point);
        const OdGeMatrix3d& top = m_owner.m_modelStack.back();
        return m_source->deviationFor(kind, top * point) * odGiLargestAxisScale(top);
      }
      return fixedFor(kind) * (pushed ? odGiLargestAxisScale(m_owner.m_modelStack.back()) : 1.0);
    }

   private:
    const OdGiModelToViewProcImpl& m_owner;
  };
  class EyeDeviation : public FixedOrSourcedDeviation {
   public:
    explicit EyeDeviation(const OdGiModelToViewProcImpl& owner) : m_owner(owner) {}
    double deviationFor(OdGiDeviationType kind, const OdGePoint3d& point) const override {
      if (m_source) return m_source->deviationFor(kind, m_owner.eyeToWorldTransform() * point);
      return fixedFor(kind);
    }

   private:
    const OdGiModelToViewProcImpl& m_owner;
  };

  // The world output: the two splits feed the world transforms only while it has a real
  // destination, so that otherwise each split takes itself out of the stream.
  class WorldOutput : public OdGiConveyorOutput {
   public:
    explicit WorldOutput(OdGiModelToViewProcImpl& owner) : m_owner(owner) {}
    void attachDestination(OdGiConveyorGeometry& destination) override {
      // The destination is in place before the splits start feeding the branch. The empty geometry
      // is recognised by its address, so attaching it is the way to switch the branch off.
      m_owner.m_worldJoin.attachDestination(destination);
      m_owner.switchWorldBranch(&destination != &OdGiEmptyGeometry::kind());
    }
    OdGiConveyorGeometry& destinationSink() const override {
      return m_owner.m_worldJoin.destinationSink();
    }

   private:
    OdGiModelToViewProcImpl& m_owner;
  };

  static OdGiConveyorEmbranchmentPtr makeSplit() {
    // Created through the run-time class, so OdGiConveyorEmbranchment must be registered before a
    // processor is constructed. An object of another kind ends in an exception, not a null split.
    OdRxObjectPtr made = OdRxMembers::create(OdGiConveyorEmbranchment::desc());
    OdGiConveyorEmbranchmentPtr split = OdGiConveyorEmbranchment::cast(made.get());
    if (split.isNull()) throw OdError(eNotThatKindOfClass);
    return split;
  }

  void switchWorldBranch(bool on) {
    // Replacing one real destination by another ends here, so the splits' second outputs are not
    // attached a second time.
    if (on == m_worldBranchOn) return;
    m_worldBranchOn = on;
    if (on) {
      // The world matrices are not maintained while the branch is off, so they are brought up to
      // date before geometry can flow in.
      updateWorldTransforms();
      m_modelToWorld.inputSide().attachSource(m_modelSplit->secondOutput());
      m_eyeToWorld.inputSide().attachSource(m_eyeSplit->secondOutput());
    } else {
      m_modelToWorld.inputSide().detachSource(m_modelSplit->secondOutput());
      m_eyeToWorld.inputSide().detachSource(m_eyeSplit->secondOutput());
    }
  }

  void updateWorldTransforms() {
    m_modelToWorld.assignTransform(modelToWorldTransform());
    m_eyeToWorld.assignTransform(eyeToWorldTransform());
  }

  void updateTransforms() {
    if (!m_modelStack.empty())
      m_modelToEyeMatrix =
          m_worldToEyeSet ? m_worldToEye * m_modelStack.back() : m_modelStack.back();
    else
      m_modelToEyeMatrix = m_worldToEyeSet ? m_worldToEye : OdGeMatrix3d();
    // Model geometry gets the whole chain in one matrix, eye geometry only the last step. With a
    // model shift of (1,0,0) and a world-to-eye shift of (0,0,-5), the model origin lies at
    // (1,0,-5) in eye coordinates before the output matrix applies.
    m_modelToEye.assignTransform(m_eyeToOutputMatrix * m_modelToEyeMatrix);
    m_eyeToOutput.assignTransform(m_eyeToOutputMatrix);
    if (m_worldBranchOn) updateWorldTransforms();
  }

  ModelDeviation m_model;
  EyeDeviation m_eye;
  ZeroDeviation m_zero;
  const OdGiDeviation* m_worldSource = &m_zero;
  OdStaticRxObject<OdGiXformImpl> m_modelToEye;
  OdStaticRxObject<OdGiXformImpl> m_eyeToOutput;
  OdGiConveyorEmbranchmentPtr m_modelSplit;
  OdGiConveyorEmbranchmentPtr m_eyeSplit;
  OdStaticRxObject<OdGiXformImpl> m_modelToWorld;
  OdStaticRxObject<OdGiXformImpl> m_eyeToWorld;
  OdGiConveyorConnector m_worldJoin;
  WorldOutput m_world;
  bool m_worldBranchOn = false;
  OdGeMatrix3d m_eyeToOutputMatrix;
  OdGeMatrix3d m_worldToEye;
  bool m_worldToEyeSet = false;
  OdGeMatrix3d m_modelToEyeMatrix;
  std::vector<OdGeMatrix3d> m_modelStack;
  mutable OdGeMatrix3d m_worldToModel;
  mutable bool m_worldToModelValid = false;
  OdUInt32 m_clipSpace = 0;
  // Must stay declared before m_clips, whose constructor takes it: members are constructed in
  // order of declaration.
  OdGiConveyorConnector m_clipJoin;
  OdGiClipStack m_clips;
  // Starts at the empty geometry so that destinationSink has something to return before a
  // destination is attached.
  OdGiConveyorGeometry* m_destination = &OdGiEmptyGeometry::kind();
  OdGiConveyorContext* m_context = nullptr;
};

ODRX_CONS_DEFINE_MEMBERS(OdGiModelToViewProc, OdRxObject, OdGiModelToViewProcImpl)
