// replaced by the formula pipeline
